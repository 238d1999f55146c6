# The pure libraries (state, crystal, geometry, poles, render, panels, and the option parser of
# tamsel-render) are plain C++: they never link Qt, and a Qt include in their sources stops the
# configure step. The floors below app/ also never reach up into it: an include of app/ from
# state/, crystal/, geometry/, poles/, render/ or panels/ stops the configure step as well. A
# library may name further rooms it must not include (FORBID): crystal/ stands on the standard
# library and gemmi alone.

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

function(tamsel_forbid_app_includes dir)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    foreach(_f IN LISTS _sources)
        file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]app/")
        if(_hits)
            message(FATAL_ERROR "${_f} includes app/; the libraries below app/ may not use it:\n"
                                "${_hits}")
        endif()
    endforeach()
endfunction()

# tamsel_forbid_room_includes(<folder> <rooms...>): no source of the folder includes a header of
# one of the rooms named.
function(tamsel_forbid_room_includes dir)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    file(RELATIVE_PATH _room "${PROJECT_SOURCE_DIR}" "${dir}")
    foreach(_f IN LISTS _sources)
        foreach(_other IN LISTS ARGN)
            file(STRINGS "${_f}" _hits
                 REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${_other}/")
            if(_hits)
                message(FATAL_ERROR "${_f} includes ${_other}/; ${_room}/ may not use it:\n"
                                    "${_hits}")
            endif()
        endforeach()
    endforeach()
endfunction()

# tamsel_pure_library(<name> <sources...> [DEPS <libs...>] [FORBID <rooms...>])
function(tamsel_pure_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;FORBID" ${ARGN})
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
        tamsel_forbid_app_includes("${CMAKE_CURRENT_SOURCE_DIR}")
        if(ARG_FORBID)
            tamsel_forbid_room_includes("${CMAKE_CURRENT_SOURCE_DIR}" ${ARG_FORBID})
        endif()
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
