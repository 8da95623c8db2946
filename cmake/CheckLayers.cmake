# Fails unless every file of the core includes only core headers of its own folder or of a folder
# beneath it, so that a change above never ripples below. The layers, lowest first: the ground (the
# files directly in src/core), then the folders in MORVANE_CORE_LAYERS. A folder missing from the list
# fails too, so that a new folder is given its place.
# Usage: cmake -DCORE_DIR=src/core -P CheckLayers.cmake
set(MORVANE_CORE_LAYERS platform settings edition profile catalogue i18n splash programs app)

if(NOT CORE_DIR OR NOT IS_DIRECTORY "${CORE_DIR}")
    message(FATAL_ERROR "CORE_DIR must name the core's folder (got \"${CORE_DIR}\")")
endif()
get_filename_component(CORE_DIR "${CORE_DIR}" ABSOLUTE)

# The rank of a folder of the core: 0 for the ground, 1 for the first of MORVANE_CORE_LAYERS and so
# on; -1 for a folder that has no place.
function(morvane_layer_rank folder out)
    if(folder STREQUAL "")
        set(${out} 0 PARENT_SCOPE)
        return()
    endif()
    list(FIND MORVANE_CORE_LAYERS "${folder}" index)
    if(index EQUAL -1)
        set(${out} -1 PARENT_SCOPE)
    else()
        math(EXPR rank "${index} + 1")
        set(${out} ${rank} PARENT_SCOPE)
    endif()
endfunction()

# The folder of a path relative to the core ("" for the ground).
function(morvane_core_folder relative out)
    if(relative MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# Every file in the folder, not the build's list of sources: the check reads the tree as it stands,
# so a file nobody has listed yet (or one built only on the other system) is checked too. Nothing
# is built from this list.
file(GLOB_RECURSE files RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp" "${CORE_DIR}/*.inc")
list(SORT files)
set(offences "")
set(checked 0)
foreach(file IN LISTS files)
    morvane_core_folder("${file}" folder)
    morvane_layer_rank("${folder}" rank)
    if(rank EQUAL -1)
        string(APPEND offences "\n  ${file}: its folder ${folder}/ has no place among the layers")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${CORE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]core/")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "[\"<]core/([^\">]+)[\">]")
            continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        morvane_core_folder("${header}" header_folder)
        morvane_layer_rank("${header_folder}" header_rank)
        if(header_rank EQUAL -1 OR header_rank GREATER rank)
            if(folder STREQUAL "")
                set(layer "the ground")
            else()
                set(layer "${folder}/")
            endif()
            string(APPEND offences "\n  ${file} (in ${layer}) includes core/${header}, above it")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "${CORE_DIR}: no file of the core found")
endif()
if(offences)
    list(JOIN MORVANE_CORE_LAYERS ", " order)
    message(FATAL_ERROR "Includes against the core's layers (lowest first: the ground, ${order}):${offences}")
endif()
message(STATUS "${checked} files of the core include only their own layer and those beneath it")
