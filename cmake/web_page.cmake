# add_web_page(target title help THEME colour ICONS script [GUIDE html]): makes the target the
# program of the page in build/web/page, beside index.html (with the title, the line of help
# under the screen and, when given, the HTML of a guide that a button opens beside the screen),
# the style sheet and the font. The page's script goes into the program's one .js. The page
# installs as an app: its manifest (the title, the theme colour of the browser's frame), its
# icons (`script FOLDER 192 512` draws icon-192.png and icon-512.png), and offline.js, the worker
# that keeps the page's files for playing without a network. Called from the application, which
# knows the program, its colours and what its guide says; the page's script and templates, the
# style sheet and the font are the browser front end's (src/platform/web), whose folder is
# added first.
function(add_web_page target title help)
    cmake_parse_arguments(PARSE_ARGV 3 page "" "GUIDE;THEME;ICONS" "")
    if(NOT page_THEME OR NOT page_ICONS)
        message(FATAL_ERROR "add_web_page: say the page's THEME colour and its ICONS script")
    endif()
    if(NOT TARGET capitalium_web OR NOT TARGET capitalium_web_assets)
        message(FATAL_ERROR "add_web_page: the browser front end (src/platform/web) comes first")
    endif()
    set(here ${PROJECT_SOURCE_DIR}/src/platform/web)
    set(page ${CMAKE_BINARY_DIR}/page)
    set(script ${here}/page.js)
    set_target_properties(${target} PROPERTIES
        SUFFIX .js
        RUNTIME_OUTPUT_DIRECTORY ${page}
        CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${CAPITALIUM_NODE_MODULES}"
        LINK_DEPENDS ${script})
    target_link_libraries(${target} PRIVATE capitalium_web)
    # Asyncify lets the program block in its key wait while the browser goes on.
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        -sASYNCIFY=1
        -sALLOW_MEMORY_GROWTH=1
        -sEXIT_RUNTIME=0
        -sINCOMING_MODULE_JS_API=[arguments,print,printErr,onAbort,preRun]
        "SHELL:--pre-js ${script}")
    get_target_property(program ${target} OUTPUT_NAME)
    if(NOT program)
        set(program ${target})
    endif()
    set(WEB_PROGRAM ${program})
    set(WEB_TITLE ${title})
    set(WEB_HELP ${help})
    set(WEB_GUIDE "${page_GUIDE}")
    set(WEB_THEME ${page_THEME})
    configure_file(${here}/index.html.in ${page}/index.html @ONLY)
    configure_file(${here}/manifest.webmanifest.in ${page}/manifest.webmanifest @ONLY)
    add_dependencies(${target} capitalium_web_assets)

    set(icons ${page}/icon-192.png ${page}/icon-512.png)
    add_custom_command(OUTPUT ${icons}
        COMMAND ${CAPITALIUM_PYTHON} ${page_ICONS} ${page} 192 512
        DEPENDS ${page_ICONS}
        COMMENT "Drawing the page's icons"
        VERBATIM)
    # Every file the page needs, which the worker keeps; with the worker itself, the files to
    # host (tools/web --bundle).
    set(kept index.html ${program}.js ${program}.wasm page.css screen.woff2
        manifest.webmanifest icon-192.png icon-512.png)
    list(JOIN kept "," kept_text)
    add_custom_command(OUTPUT ${page}/offline.js
        COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DFILES=${kept_text}
            -DTEMPLATE=${here}/offline.js.in -DOUTPUT=${page}/offline.js -P ${here}/offline.cmake
        DEPENDS ${target} ${page}/index.html ${page}/page.css ${page}/screen.woff2
            ${page}/manifest.webmanifest ${icons} ${here}/offline.js.in ${here}/offline.cmake
        COMMENT "Writing the page's worker"
        VERBATIM)
    add_custom_target(${target}_offline ALL DEPENDS ${page}/offline.js)
    list(APPEND kept offline.js)
    list(JOIN kept "\n" hosted)
    file(WRITE ${CMAKE_BINARY_DIR}/page-files.txt "${hosted}\n")
endfunction()
