# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay tests
# (tests/CMakeLists.txt). Each target is fuzz/<target>.cpp; its seeds are in fuzz/seeds/<target>/ and
# the inputs that once found a fault in fuzz/regressions/<target>/.
set(MORVANE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

set(MORVANE_FUZZ_TARGETS
    FuzzCatalogue
    FuzzConfigDocument
    FuzzIni
    FuzzLauncherRecords
    FuzzNumbers
    FuzzVdf
    FuzzWineRegistry
)
foreach(target ${MORVANE_FUZZ_TARGETS})
    if(NOT IS_DIRECTORY ${MORVANE_FUZZ_DIR}/seeds/${target})
        message(FATAL_ERROR "fuzz/${target}.cpp has no seeds: add fuzz/seeds/${target}/")
    endif()
endforeach()

# Regression inputs are data, not sources: a new folder of them joins the tests at the next build.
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
