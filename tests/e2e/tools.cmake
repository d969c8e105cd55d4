# The repository's scripts as a player runs them. tools/play builds into build/default, so only
# that build's tests play through it, where they find the game built already. Included by the
# end-to-end CMakeLists; needs tmux.
if(CMAKE_BINARY_DIR STREQUAL "${PROJECT_SOURCE_DIR}/build/default")
    set(tools_excluded "")
else()
    set(tools_excluded play_keeps_the_working_directory)
endif()
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/tools_test.py e2e.tools. 600 EXCLUDE ${tools_excluded})
