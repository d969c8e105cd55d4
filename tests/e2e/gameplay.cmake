# Whole games played end to end: purchases and the cash alarm, a year with holdings, a forced
# sale, twenty years to the score file, a bankruptcy. Included by the end-to-end CMakeLists;
# needs tmux.
if(NOT DEFINED e2e_time_scale)
    set(e2e_time_scale 1)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(gameplay_driver ${CMAKE_CURRENT_LIST_DIR}/gameplay_test.py)
execute_process(COMMAND ${Python3_EXECUTABLE} ${gameplay_driver} list
    OUTPUT_VARIABLE gameplay_cases OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${gameplay_driver})
string(REPLACE "\n" ";" gameplay_cases "${gameplay_cases}")
# A game of twenty years takes seconds; sanitised builds take several times longer.
math(EXPR gameplay_timeout "300 * ${e2e_time_scale}")

foreach(gameplay_case IN LISTS gameplay_cases)
    add_test(NAME e2e.gameplay.${gameplay_case}
        COMMAND ${Python3_EXECUTABLE} ${gameplay_driver} $<TARGET_FILE:capitalium>
            ${gameplay_case})
    set_tests_properties(e2e.gameplay.${gameplay_case} PROPERTIES
        LABELS e2e
        TIMEOUT ${gameplay_timeout}
        ENVIRONMENT "E2E_TIME_SCALE=${e2e_time_scale}")
endforeach()
