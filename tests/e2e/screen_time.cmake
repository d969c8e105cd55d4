# What the player sees and for how long: screens without a key wait, wide risk figures, the time
# tunes take with sound and without. Included by the end-to-end CMakeLists; needs tmux.
math(EXPR screen_time_timeout "300 * ${e2e_time_scale}")
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/screen_time_test.py e2e.screen_time. ${screen_time_timeout})
