# The pure libraries (geometry, poles, render, panels and the state record) are plain C++:
# they never link Qt, and a Qt include in their sources stops the configure step.

function(tamsel_forbid_qt dir)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    foreach(_f IN LISTS _sources)
        file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/)")
        if(_hits)
            message(FATAL_ERROR "${_f} includes Qt; Qt belongs in app/ only:\n${_hits}")
        endif()
    endforeach()
endfunction()

# tamsel_pure_library(<name> <sources...> [DEPS <libs...>])
function(tamsel_pure_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    tamsel_forbid_qt("${CMAKE_CURRENT_SOURCE_DIR}")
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
