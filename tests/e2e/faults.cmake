# The game in a terminal when things go wrong: the pane killed, the terminal closed, stop
# signals, a window shrunk mid-menu, terminals of every colour depth. Included by the
# end-to-end CMakeLists; needs tmux (and infocmp for the terminal types).
if(NOT DEFINED e2e_time_scale)
    set(e2e_time_scale 1)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(faults_driver ${CMAKE_CURRENT_LIST_DIR}/faults_test.py)
execute_process(COMMAND ${Python3_EXECUTABLE} ${faults_driver} list
    OUTPUT_VARIABLE faults_cases OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${faults_driver})
string(REPLACE "\n" ";" faults_cases "${faults_cases}")
# Two games of twenty years in the longest case; sanitised builds take several times longer.
math(EXPR faults_timeout "300 * ${e2e_time_scale}")

# The sound case plays to an audio output, which a build without PortAudio does not have.
get_target_property(faults_audio_definitions capitalium_audio COMPILE_DEFINITIONS)
if(NOT "CAPITALIUM_HAVE_PORTAUDIO=1" IN_LIST faults_audio_definitions)
    list(REMOVE_ITEM faults_cases signal_during_cash_alarm_on_device)
endif()

foreach(faults_case IN LISTS faults_cases)
    add_test(NAME e2e.faults.${faults_case}
        COMMAND ${Python3_EXECUTABLE} ${faults_driver} $<TARGET_FILE:capitalium> ${faults_case})
    set_tests_properties(e2e.faults.${faults_case} PROPERTIES
        LABELS e2e
        TIMEOUT ${faults_timeout}
        ENVIRONMENT "E2E_TIME_SCALE=${e2e_time_scale}")
endforeach()
