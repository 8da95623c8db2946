# What a desktop installation holds besides the program and its data (desktop entry, icons,
# AppStream data, manual pages, the Debian changelog and copyright file), and the Debian package
# CPack makes of it: `cpack -G DEB` in the build folder.

# The icon's name in the hicolor theme, as the desktop entry's Icon= names it.
set(MORVANE_ICON_NAME morvane)
set(MORVANE_HOMEPAGE "https://github.com/morvane/morvane"
    CACHE STRING "Morvane's web site, named in the package and in its AppStream data")
set(MORVANE_SCREENSHOTS_URL "https://raw.githubusercontent.com/morvane/morvane/main/docs/screenshots"
    CACHE STRING "Where the README's screenshots are published, for software centres")
set(MORVANE_PACKAGE_MAINTAINER "The Morvane developers <developers@morvane.example>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")
# The latest release, its version and day, from packaging/changelog: the AppStream data's release
# list repeats it, and a test holds it to PROJECT_VERSION.
file(STRINGS packaging/changelog changelog_lines)
set(MORVANE_CHANGELOG_VERSION "")
set(MORVANE_RELEASE_DATE "")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
    if(NOT MORVANE_CHANGELOG_VERSION AND line MATCHES "^morvane \\(([^)]+)\\)")
        set(MORVANE_CHANGELOG_VERSION ${CMAKE_MATCH_1})
    elseif(NOT MORVANE_RELEASE_DATE AND line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        list(FIND months ${CMAKE_MATCH_2} month)
        math(EXPR month "${month} + 1")
        math(EXPR day "${CMAKE_MATCH_1}")
        if(month LESS 10)
            set(month 0${month})
        endif()
        if(day LESS 10)
            set(day 0${day})
        endif()
        set(MORVANE_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
    endif()
endforeach()
set(MORVANE_DEBIAN_REVISION 1)
if(NOT MORVANE_CHANGELOG_VERSION OR NOT MORVANE_RELEASE_DATE)
    message(FATAL_ERROR "packaging/changelog: no entry of the form Debian's changelogs take")
endif()

set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)

install(FILES assets/${MORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/icons/morvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MORVANE_ICON_NAME}.svg)
foreach(size 16 32 48 64 128 256)
    install(FILES assets/icons/morvane-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MORVANE_ICON_NAME}.png)
endforeach()

set(manual_pages morvane morvane-language-check)
set(MORVANE_METAINFO_CLI_BINARY "")
if(TARGET morvane-cli)
    list(APPEND manual_pages morvane-cli)
    set(MORVANE_METAINFO_CLI_BINARY "    <binary>morvane-cli</binary>\n")
endif()

configure_file(assets/${MORVANE_APP_ID}.metainfo.xml.in ${packaging_dir}/${MORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_dir}/${MORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(packaging/copyright ${packaging_dir}/copyright @ONLY)
# A package with a revision of its own keeps its changelog as Debian's, changelog.Debian.
configure_file(packaging/changelog ${packaging_dir}/changelog.Debian @ONLY)
set(compressed ${packaging_dir}/changelog.Debian.gz)
foreach(page IN LISTS manual_pages)
    configure_file(docs/man/${page}.1 ${packaging_dir}/man/${page}.1 @ONLY)
    list(APPEND compressed ${packaging_dir}/man/${page}.1.gz)
endforeach()

# Manual pages and the changelog are installed compressed, without a time stamp, as Debian expects.
find_program(MORVANE_GZIP gzip)
if(MORVANE_GZIP)
    foreach(file IN LISTS compressed)
        string(REGEX REPLACE "\\.gz$" "" plain ${file})
        add_custom_command(OUTPUT ${file} COMMAND ${MORVANE_GZIP} -9nkf ${plain} DEPENDS ${plain} VERBATIM)
    endforeach()
    add_custom_target(morvane_manual_pages ALL DEPENDS ${compressed})
else()
    list(TRANSFORM compressed REPLACE "\\.gz$" "")
endif()
foreach(file IN LISTS compressed)
    if(file MATCHES "/man/")
        install(FILES ${file} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
endforeach()
list(GET compressed 0 changelog)
install(FILES ${changelog} ${packaging_dir}/copyright README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane)
# The README's links lead to these pages, beside it as in the source tree.
file(GLOB docs_pages ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${docs_pages} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision of this version, as packagers number theirs.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MORVANE_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT ${MORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings editor for Heroes of Might and Magic V")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvane edits the options of the strategy game Heroes of Might and
Magic V, of its add-on Hammers of Fate and of Tribes of the East, which
the game keeps in plain-text files in each player profile. It finds the
games and their profiles, also inside Wine and Proton prefixes, Steam
libraries and the games of GOG, Heroic, Lutris and Bottles, and shows
the options on seven tabs: graphics, game play, sound, network and more.

Every change is written back with one-time backups, and whatever Morvane
does not understand is kept as it was. Morvane also creates, renames and
deletes profiles and starts the games and programs of the player's own.
English and Russian interfaces are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in the player's language; the game itself runs under Wine or Proton.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(MORVANE_TESTS)
    add_test(NAME "package.The changelog's latest entry is Morvane's version with the package's revision"
             COMMAND ${CMAKE_COMMAND} -E compare_files ${packaging_dir}/changelog-version ${packaging_dir}/project-version)
    file(WRITE ${packaging_dir}/changelog-version "${MORVANE_CHANGELOG_VERSION}\n")
    file(WRITE ${packaging_dir}/project-version "${PROJECT_VERSION}-${MORVANE_DEBIAN_REVISION}\n")
    add_test(NAME "package.The desktop entry starts the installed program, names its icon and its window's class"
             COMMAND ${CMAKE_COMMAND} -DDESKTOP_ENTRY=${PROJECT_SOURCE_DIR}/assets/${MORVANE_APP_ID}.desktop
                     -DPROGRAM=$<TARGET_FILE_NAME:morvane> -DICON=${MORVANE_ICON_NAME} -DWM_CLASS=${PROJECT_NAME}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckDesktopEntry.cmake)
    # Where the validators software centres rely on are at hand, the tests run them too.
    find_program(MORVANE_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(MORVANE_APPSTREAMCLI appstreamcli)
    if(MORVANE_DESKTOP_FILE_VALIDATE)
        add_test(NAME "package.The desktop entry passes desktop-file-validate"
                 COMMAND ${MORVANE_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/assets/${MORVANE_APP_ID}.desktop)
    endif()
    if(MORVANE_APPSTREAMCLI)
        add_test(NAME "package.The AppStream data passes appstreamcli validate"
                 COMMAND ${MORVANE_APPSTREAMCLI} validate --no-net ${packaging_dir}/${MORVANE_APP_ID}.metainfo.xml)
    endif()
endif()
