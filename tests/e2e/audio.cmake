# The game's sound end to end: the cash alarm written to a WAV file by the real program in a
# terminal, read back with sox. Included by the end-to-end CMakeLists; needs tmux and sox.
if(NOT DEFINED e2e_time_scale)
    set(e2e_time_scale 1)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(SOX_PROGRAM sox)
if(NOT SOX_PROGRAM)
    message(WARNING "sox not found: the end-to-end sound test will fail until it is installed")
endif()
add_test(NAME e2e.audio_cash_alarm
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/audio_cash_alarm.py
        $<TARGET_FILE:capitalium> 3)
set_tests_properties(e2e.audio_cash_alarm PROPERTIES
    LABELS e2e
    TIMEOUT 300
    ENVIRONMENT "E2E_TIME_SCALE=${e2e_time_scale}")

# Which audio libraries the game maps, with and without sound and without the audio library; a
# build without PortAudio has no audio output to play through.
if(CAPITALIUM_PORTAUDIO_INCLUDE_DIR)
    set(audio_loading_excluded "")
else()
    set(audio_loading_excluded sound_on_plays_through_the_audio_library)
endif()
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/audio_loading_test.py e2e.audio_loading. 300
    EXCLUDE ${audio_loading_excluded})
