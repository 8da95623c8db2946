# What the Windows program folder holds besides the programs, the language files, the templates and
# the read-me (installed from the main list): the Qt and compiler DLLs with the plugins Qt loads,
# Qt's own Russian texts, the licences; and the installer (`cpack -G NSIS`) and the portable
# archive (`cpack -G ZIP`) CPack makes of it.

# Qt's DLLs, the compiler's runtime DLLs and the plugins Qt loads (platforms/, styles/,
# imageformats/) go beside morvane.exe. A Qt SDK for MinGW ships a script that knows them
# (deploy-qt-mingw.sh); any other Qt for MinGW (the Qt installer's, MSYS2's) names them itself.
get_filename_component(MORVANE_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(MORVANE_QT_DEPLOY_SCRIPT "${MORVANE_QT_PREFIX}/deploy-qt-mingw.sh" CACHE FILEPATH
    "The script that copies Qt's runtime beside the program")
if(EXISTS "${MORVANE_QT_DEPLOY_SCRIPT}")
    install(CODE "execute_process(COMMAND sh \"${MORVANE_QT_DEPLOY_SCRIPT}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
else()
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
    foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE "${runtime_path}")
            install(FILES "${runtime_path}" DESTINATION .)
        endif()
    endforeach()
endif()

# Qt's own dialogs in Russian: Morvane looks in translations/ beside itself first. Debian's
# qt6-translations-l10n holds the file for the Qt of the build.
find_file(MORVANE_QTBASE_RU qtbase_ru.qm PATHS /usr/share/qt6/translations "${MORVANE_QT_PREFIX}/translations"
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(MORVANE_QTBASE_RU)
    install(FILES ${MORVANE_QTBASE_RU} DESTINATION translations)
else()
    message(WARNING "qtbase_ru.qm not found (Debian: qt6-translations-l10n): Qt's dialogs stay English")
endif()

# The licences: Morvane's, and Qt's with where its source is.
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
find_file(MORVANE_LGPL3 LGPL-3 PATHS /usr/share/common-licenses NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(MORVANE_LGPL3)
    install(FILES ${MORVANE_LGPL3} DESTINATION licences RENAME Qt-LGPL-3.0.txt)
endif()
install(FILES packaging/windows/Qt-SOURCE.txt packaging/windows/build-qt6-mingw.sh DESTINATION licences)

set(CPACK_PACKAGE_NAME Morvane)
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Options editor for Heroes of Might and Magic V")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Morvane)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_EXECUTABLES morvane Morvane)
set(CPACK_STRIP_FILES ON)
# The installer: Start-menu entry, an uninstaller listed in Apps & features, for all users when an
# administrator installs it, else for the one who does.
set(CPACK_NSIS_PACKAGE_NAME "Morvane ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Morvane ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for a 64-bit program: it needs no 32-bit part of Windows (nor of Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/windows/morvane.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/windows/morvane.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME morvane.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://github.com/morvane/morvane")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# Morvane keeps its settings beside itself where it may write there: they go with it.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Delete '$INSTDIR\\\\morvane.ini'")
# The installer and the portable archive are named for what they are.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackWindowsNames.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/CPackWindowsNames.cmake
"if(CPACK_GENERATOR STREQUAL \"NSIS\")
    set(CPACK_PACKAGE_FILE_NAME \"Morvane-${PROJECT_VERSION}-setup\")
else()
    set(CPACK_PACKAGE_FILE_NAME \"Morvane-${PROJECT_VERSION}-windows-x64\")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
")
set(CPACK_GENERATOR NSIS ZIP)
include(CPack)
