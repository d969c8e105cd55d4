# The game in a terminal when things go wrong: the pane killed, the terminal closed, stop
# signals, a window shrunk mid-menu, terminals of every colour depth. Included by the
# end-to-end CMakeLists; needs tmux (and infocmp for the terminal types).
# Two games of twenty years in the longest case; sanitised builds take several times longer.
math(EXPR faults_timeout "300 * ${e2e_time_scale}")

# The sound cases play to an audio output, which a build without PortAudio does not have.
get_target_property(faults_audio_definitions capitalium_audio COMPILE_DEFINITIONS)
if(NOT "CAPITALIUM_HAVE_PORTAUDIO=1" IN_LIST faults_audio_definitions)
    set(faults_excluded signal_during_cash_alarm_on_device idle_with_audio_output_uses_no_cpu)
endif()

add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/faults_test.py e2e.faults. ${faults_timeout}
    EXCLUDE ${faults_excluded})
