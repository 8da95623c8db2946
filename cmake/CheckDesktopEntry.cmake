# Fails unless the desktop entry DESKTOP_ENTRY starts PROGRAM (the installed executable's name),
# shows ICON (the installed icon's name) and names WM_CLASS, the class of the program's window (the
# application's name, which Qt gives its windows), so that docks tie the window to the entry: a
# rename of any of them must reach the entry too.
# Usage: cmake -DDESKTOP_ENTRY=file -DPROGRAM=name -DICON=name -DWM_CLASS=class -P CheckDesktopEntry.cmake
file(STRINGS ${DESKTOP_ENTRY} lines)
set(exec "")
set(icon "")
set(wm_class "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=([^ ]+)")
        set(exec ${CMAKE_MATCH_1})
    elseif(line MATCHES "^Icon=(.*)$")
        set(icon ${CMAKE_MATCH_1})
    elseif(line MATCHES "^StartupWMClass=(.*)$")
        set(wm_class ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT exec STREQUAL PROGRAM)
    message(FATAL_ERROR "${DESKTOP_ENTRY}: Exec= starts \"${exec}\", but the program is installed as \"${PROGRAM}\"")
endif()
if(NOT icon STREQUAL ICON)
    message(FATAL_ERROR "${DESKTOP_ENTRY}: Icon= is \"${icon}\", but the icon is installed as \"${ICON}\"")
endif()
if(NOT wm_class STREQUAL WM_CLASS)
    message(FATAL_ERROR "${DESKTOP_ENTRY}: StartupWMClass= is \"${wm_class}\", but the window's class is \"${WM_CLASS}\"")
endif()
message(STATUS "${DESKTOP_ENTRY}: Exec=${exec}, Icon=${icon}")
