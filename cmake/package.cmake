# The Debian package (tools/package): the game laid out as Debian installs games, built by CPack
# from this build folder. Its files are a component of their own, "deb", left out of a plain
# `cmake --install`, which keeps the layout the README describes (bin/, share/man/man6/).

# Debian keeps manual pages, changelogs and longer documents compressed, with gzip at its
# strongest and without the name and time stamp, so that the same sources give the same package.
set(package_dir ${PROJECT_BINARY_DIR}/package-files)
set(package_sources ${PROJECT_SOURCE_DIR}/packaging)
set(compressed)
foreach(pair "docs/capitalium.6|capitalium.6.gz" "packaging/changelog|changelog.gz"
        "README.md|README.md.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 output)
    add_custom_command(OUTPUT ${package_dir}/${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
        COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${package_dir}/${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND compressed ${package_dir}/${output})
endforeach()
add_custom_target(capitalium_package_files ALL DEPENDS ${compressed})

install(TARGETS capitalium RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/capitalium.6.gz DESTINATION share/man/man6
    COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/changelog.gz ${package_dir}/README.md.gz
    ${package_sources}/copyright
    DESTINATION share/doc/capitalium COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${package_sources}/capitalium.desktop DESTINATION share/applications
    COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME capitalium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The CAPITALIUM developers")
set(CPACK_PACKAGE_CONTACT
    "CAPITALIUM developers <maintainers@users.noreply.c-seed-530476a6.example>")
# Only the package's component, under /usr.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};capitalium;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the game links (ncurses and the C++ runtime) are read from the binary. The
# sound library is not linked: the game loads it when it starts with sound, and plays silently
# without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libportaudio2)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "twenty-year personal-investment game for the text console")
# Lines of Debian's width (the control file keeps them as they are).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "You inherit $100,000, save $5,000 a year from your job, and have twenty"
    "years to become financially independent. Each year shows the economic"
    "climate and the interest rates and offers real estate, stocks and bonds,"
    "and oil and gas partnerships to buy with cash and loans; a WIRENOTE of"
    "expenses, windfalls and the odd wager ends the year. The game needs a"
    "terminal of 80 columns and 25 rows, and plays its tunes through PortAudio"
    "when that is installed.")
include(CPack)
