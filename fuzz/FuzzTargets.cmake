# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay tests
# (tests/CMakeLists.txt). Every fuzz/Fuzz*.cpp is one target; its seeds are in fuzz/seeds/<target>/
# and the inputs that once found a fault in fuzz/regressions/<target>/.
set(MORVANE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

file(GLOB MORVANE_FUZZ_SOURCES CONFIGURE_DEPENDS ${MORVANE_FUZZ_DIR}/Fuzz*.cpp)
set(MORVANE_FUZZ_TARGETS)
foreach(source ${MORVANE_FUZZ_SOURCES})
    get_filename_component(target ${source} NAME_WE)
    if(NOT IS_DIRECTORY ${MORVANE_FUZZ_DIR}/seeds/${target})
        message(FATAL_ERROR "fuzz/${target}.cpp has no seeds: add fuzz/seeds/${target}/")
    endif()
    list(APPEND MORVANE_FUZZ_TARGETS ${target})
endforeach()

# Listed at configure time and checked again at every build, so a new folder joins the tests.
file(GLOB regression_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true ${MORVANE_FUZZ_DIR}/regressions/*)
foreach(folder ${regression_folders})
    get_filename_component(target ${folder} NAME)
    if(NOT target IN_LIST MORVANE_FUZZ_TARGETS)
        message(FATAL_ERROR "fuzz/regressions/${target} names no fuzz target")
    endif()
endforeach()

# The folders a target is replayed over: its seeds, then its regressions when it has any.
function(morvane_fuzz_inputs target out)
    set(folders ${MORVANE_FUZZ_DIR}/seeds/${target})
    if(IS_DIRECTORY ${MORVANE_FUZZ_DIR}/regressions/${target})
        list(APPEND folders ${MORVANE_FUZZ_DIR}/regressions/${target})
    endif()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()
