# Whole games played end to end: purchases and the cash alarm, a year with holdings, a forced
# sale, twenty years to the score file, twenty years of buying whose reviews add up to the
# header, a bankruptcy. Included by the end-to-end CMakeLists; needs tmux.
# A game of twenty years takes seconds; sanitised builds take several times longer.
math(EXPR gameplay_timeout "300 * ${e2e_time_scale}")
add_e2e_cases(${CMAKE_CURRENT_LIST_DIR}/gameplay_test.py e2e.gameplay. ${gameplay_timeout})
