# Each library of the game sees, on its include path, only the folders of src it may build on:
# capitalium_layer(target folder...) gives the target a folder of links to exactly those, and
# passes it on to whatever links the target. An include that reaches past them, such as the
# platform including the kernel, then fails to build.
function(capitalium_layer target)
    set(view "${CMAKE_BINARY_DIR}/layers/${target}")
    file(REMOVE_RECURSE "${view}")
    foreach(folder IN LISTS ARGN)
        if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}")
            message(FATAL_ERROR "capitalium_layer(${target}): no folder src/${folder}")
        endif()
        get_filename_component(parent "${view}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${view}/${folder}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${view}")
    set_property(TARGET ${target} PROPERTY CAPITALIUM_LAYER_VIEW "${view}")
endfunction()
