# An interrupted game resumed in a real terminal: hang-ups and kills at a menu, a half-typed
# answer, a tune and the initials; two games on one table; a state folder that cannot be
# written. Included by the end-to-end CMakeLists; needs tmux. One case plays twenty years.
math(EXPR resume_timeout "300 * ${e2e_time_scale}")
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/resume_test.py e2e.resume. ${resume_timeout})
