# The terminal front end end to end: the keypad and Alt keys of each terminal type, bytes that are
# no key, the screen at every pause, the signals that end the game, the terminals it refuses.
# Included by the end-to-end CMakeLists; needs tmux (and infocmp for the terminal types).
# Two games of twenty years in the longest case; sanitised builds take several times longer.
math(EXPR frontend_timeout "300 * ${e2e_time_scale}")

# The sound case plays to an audio output, which a build without PortAudio does not have.
get_target_property(frontend_audio_definitions capitalium_audio COMPILE_DEFINITIONS)
if(NOT "CAPITALIUM_HAVE_PORTAUDIO=1" IN_LIST frontend_audio_definitions)
    set(frontend_excluded screens_at_pauses_on_device)
endif()

add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/frontend_test.py e2e.frontend. ${frontend_timeout}
    EXCLUDE ${frontend_excluded})
