# Header-only libraries of the build machine (Debian's CLI11 and nlohmann-json) for a build that
# may be a cross build. There the build machine's /usr/include is not the target's and must not be
# searched as a whole (its C library's headers would come before the target's), and the find root
# (the MinGW or Qt SDK folder) does not hold these libraries: so the library's own folder alone is
# linked into the build folder and that is searched.

# Makes the INTERFACE target `target` that finds `header` (say CLI/CLI.hpp) through its top folder.
function(morvane_header_only_library target header)
    string(MAKE_C_IDENTIFIER "${target}" variable)
    find_path(MORVANE_${variable}_INCLUDE_DIR ${header} NO_CMAKE_FIND_ROOT_PATH PATHS /usr/include REQUIRED)
    string(REGEX REPLACE "/.*" "" top "${header}")
    set(linked ${PROJECT_BINARY_DIR}/header-only/${target})
    file(MAKE_DIRECTORY ${linked})
    file(CREATE_LINK ${MORVANE_${variable}_INCLUDE_DIR}/${top} ${linked}/${top} SYMBOLIC)
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${linked})
endfunction()

# Makes `target` stand for the package's own target `found` when the package was found, else for
# the library's own folder as above.
function(morvane_header_only target found header)
    if(TARGET ${found})
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${found})
    else()
        morvane_header_only_library(${target} ${header})
    endif()
endfunction()

# The command-line parser, from its package's CMake files when this is no cross build.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(CLI11 2 CONFIG QUIET)
endif()
morvane_header_only(morvane_cli11 CLI11::CLI11 CLI/CLI.hpp)
# JSON, as the core finds it already where Linux launchers' records are read.
morvane_header_only(morvane_json nlohmann_json::nlohmann_json nlohmann/json.hpp)
