# The pure libraries (state, crystal, geometry, poles, render, cycle, panels, and the option
# parser of tamsel-render) are plain C++: they never link Qt, and a Qt include in their sources
# stops the configure step. Each room below app/ includes only the rooms under it, as the table in
# docs/architecture.md states them; an include of any other room of the tree (a room above, a
# room beside, or app/) stops the configure step as well.

# The rooms below app/, bottom up, and the rooms each may include besides itself. crystal/ (the
# cell's six numbers, the symmetry, the families, CIF files) stands on the standard library and
# gemmi alone, under state/ (the record holds the crystal's space group).
set(TAMSEL_ROOMS crystal state geometry poles render cycle panels)
set(TAMSEL_ROOM_INCLUDES_crystal "")
set(TAMSEL_ROOM_INCLUDES_state crystal)
set(TAMSEL_ROOM_INCLUDES_geometry state crystal)
set(TAMSEL_ROOM_INCLUDES_poles state crystal geometry)
set(TAMSEL_ROOM_INCLUDES_render state crystal geometry)
set(TAMSEL_ROOM_INCLUDES_cycle state crystal geometry poles render)
set(TAMSEL_ROOM_INCLUDES_panels state crystal geometry poles render cycle)

# tamsel_forbid_qt(<folder> [<files...>]): every source of the folder, or only the files given.
function(tamsel_forbid_qt dir)
    if(ARGN)
        set(_sources ${ARGN})
    else()
        file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
             "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    endif()
    foreach(_f IN LISTS _sources)
        file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/)")
        if(_hits)
            message(FATAL_ERROR "${_f} includes Qt; Qt belongs in app/ only:\n${_hits}")
        endif()
    endforeach()
endfunction()

# tamsel_check_room_includes(<folder> <room>): every include of a room of the tree ("room/...")
# in the folder's sources must name the room itself or one that the room may include.
function(tamsel_check_room_includes dir room)
    set(_allowed ${room} ${TAMSEL_ROOM_INCLUDES_${room}})
    string(REPLACE ";" ", " _allowed_text "${TAMSEL_ROOM_INCLUDES_${room}}")
    if(_allowed_text STREQUAL "")
        set(_allowed_text "none")
    endif()
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    foreach(_f IN LISTS _sources)
        file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z_]+/")
        foreach(_line IN LISTS _lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z_]+)/.*" "\\1" _target
                                 "${_line}")
            if(NOT _target STREQUAL "app" AND NOT _target IN_LIST TAMSEL_ROOMS)
                continue() # not a room of the tree
            endif()
            if(NOT _target IN_LIST _allowed)
                message(FATAL_ERROR "${_f} includes ${_target}/; ${room}/ may include only the "
                                    "rooms under it (${_allowed_text}):\n${_line}")
            endif()
        endforeach()
    endforeach()
endfunction()

# tamsel_pure_library(<name> <sources...> [DEPS <libs...>])
function(tamsel_pure_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(_rel MATCHES "^app(/|$)")
        # A plain library beside a Qt program (tamsel-render's parser): its own sources and
        # their headers are checked, not the program's.
        set(_own)
        foreach(_src IN LISTS ARG_UNPARSED_ARGUMENTS)
            get_filename_component(_abs "${_src}" ABSOLUTE)
            list(APPEND _own "${_abs}")
            string(REGEX REPLACE "\\.(cpp|cc)$" ".h" _header "${_abs}")
            if(EXISTS "${_header}")
                list(APPEND _own "${_header}")
            endif()
        endforeach()
        tamsel_forbid_qt("${CMAKE_CURRENT_SOURCE_DIR}" ${_own})
    else()
        tamsel_forbid_qt("${CMAKE_CURRENT_SOURCE_DIR}")
        string(REGEX REPLACE "/.*" "" _room "${_rel}")
        if(NOT _room IN_LIST TAMSEL_ROOMS)
            message(FATAL_ERROR "${_rel} is no room of the tree; add it to TAMSEL_ROOMS with the "
                                "rooms it may include")
        endif()
        tamsel_check_room_includes("${CMAKE_CURRENT_SOURCE_DIR}" ${_room})
    endif()
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} tamsel_warnings)
    # Link-time guard: nothing Qt may come in through a dependency either.
    foreach(_dep IN LISTS ARG_DEPS)
        if(_dep MATCHES "^Qt")
            message(FATAL_ERROR "${name} may not link ${_dep}")
        endif()
    endforeach()
endfunction()
