# The game's files from outside: bad paths on the command line, output into a full device, and
# the file-size limit for the score table and the WAV recording. Included by the end-to-end
# CMakeLists; needs tmux, prlimit, and setpriv for the cases of a player who is not root.
math(EXPR paths_timeout "300 * ${e2e_time_scale}")
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/paths_test.py e2e.paths. ${paths_timeout})
