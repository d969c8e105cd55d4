# Each library of the game sees, on its include path, only the folders of src it may build on:
# its own and those of the layer libraries it links, and theirs in turn. The links are written
# once, here:
#
#   capitalium_layer(target folder [LINKS library...])
#
# links the target to each library (publicly: what the target's headers name, its users see)
# and gives it a folder of links to its own folder of src and every folder those libraries see.
# That folder is passed on to whatever links the target. An include that reaches past it, such
# as the platform including the kernel or one subsystem another it does not link, fails to
# build; tests/layers shows that it does.
function(capitalium_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "LINKS")
    if(layer_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR
            "capitalium_layer(${target}): one folder, then LINKS: ${layer_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}")
        message(FATAL_ERROR "capitalium_layer(${target}): no folder src/${folder}")
    endif()
    set(folders "${folder}")
    foreach(library IN LISTS layer_LINKS)
        # Only a library made here says what it sees; anything else is linked by hand.
        if(NOT TARGET ${library})
            message(FATAL_ERROR "capitalium_layer(${target}): no library ${library} yet")
        endif()
        get_target_property(seen ${library} CAPITALIUM_LAYER_FOLDERS)
        if(NOT seen)
            message(FATAL_ERROR "capitalium_layer(${target}): ${library} is not a layer library")
        endif()
        list(APPEND folders ${seen})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(SORT folders)
    # A folder inside one already seen (a front end of the platform) is seen through it.
    set(outermost "")
    foreach(seen IN LISTS folders)
        set(inside FALSE)
        foreach(outer IN LISTS outermost)
            string(FIND "${seen}/" "${outer}/" at)
            if(at EQUAL 0)
                set(inside TRUE)
            endif()
        endforeach()
        if(NOT inside)
            list(APPEND outermost "${seen}")
        endif()
    endforeach()
    set(folders "${outermost}")

    set(view "${CMAKE_BINARY_DIR}/layers/${target}")
    file(REMOVE_RECURSE "${view}")
    foreach(seen IN LISTS folders)
        get_filename_component(parent "${view}/${seen}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${seen}" "${view}/${seen}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${view}")
    target_link_libraries(${target} PUBLIC ${layer_LINKS})
    set_target_properties(${target} PROPERTIES
        CAPITALIUM_LAYER_FOLDERS "${folders}"
        CAPITALIUM_LAYER_VIEW "${view}")
endfunction()
