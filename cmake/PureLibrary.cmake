# The pure libraries (crystal, geometry, state, poles, render, cycle, panels, and the option
# parser of tamsel-render) are plain C++: they never link Qt, and a Qt include in their sources
# stops the configure step. Each room below app/ includes only the rooms under it, as the table in
# docs/architecture.md states them; an include of any other room of the tree (a room above, a
# room beside, or app/) stops the configure step as well.

# The rooms below app/, bottom up, and the rooms each may include besides itself. crystal/ (the
# cell's six numbers, the symmetry, the families, CIF files) stands on the standard library and
# gemmi alone; state/ (the record and its plain values) on crystal/; geometry/ takes values, not
# the record: of state/ it includes only the plain values listed in TAMSEL_STATE_VALUES.
set(TAMSEL_ROOMS crystal state geometry poles render cycle panels)
set(TAMSEL_ROOM_INCLUDES_crystal "")
set(TAMSEL_ROOM_INCLUDES_state crystal)
set(TAMSEL_ROOM_INCLUDES_geometry crystal state)
set(TAMSEL_STATE_VALUES state/vectors.h state/projection_kind.h state/holder_settings.h)
set(TAMSEL_ROOM_INCLUDES_poles state crystal geometry)
set(TAMSEL_ROOM_INCLUDES_render state crystal geometry)
set(TAMSEL_ROOM_INCLUDES_cycle state crystal geometry poles render)
set(TAMSEL_ROOM_INCLUDES_panels state crystal geometry poles render cycle)

# The rooms of app/, each a library on Qt: the painting (QtGui only), the widgets, the window;
# and tamsel-render's program, which paints without any widget. Each may include the rooms
# listed (app/... by their folder) and every room below app/. The Qt modules each may not use
# are listed too: an include of a header of those modules stops the configure step.
set(TAMSEL_APP_ROOMS app/paint app/widgets app/window app/tamsel_render)
set(TAMSEL_ROOM_INCLUDES_app/paint ${TAMSEL_ROOMS})
set(TAMSEL_ROOM_INCLUDES_app/widgets ${TAMSEL_ROOMS} app/paint)
set(TAMSEL_ROOM_INCLUDES_app/window ${TAMSEL_ROOMS} app/paint app/widgets)
set(TAMSEL_ROOM_INCLUDES_app/tamsel_render ${TAMSEL_ROOMS} app/paint)
set(TAMSEL_ROOM_FORBIDDEN_QT_app/paint Widgets PrintSupport)
set(TAMSEL_ROOM_FORBIDDEN_QT_app/widgets PrintSupport)
set(TAMSEL_ROOM_FORBIDDEN_QT_app/window "")
set(TAMSEL_ROOM_FORBIDDEN_QT_app/tamsel_render Widgets PrintSupport)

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

# tamsel_check_room_includes(<folder> <room> [<files...>]): every include of a room of the tree
# ("room/..." below app/, "app/room/..." in it) in the folder's sources (or in the files given)
# must name the room itself or one that the room may include.
function(tamsel_check_room_includes dir room)
    set(_allowed ${room} ${TAMSEL_ROOM_INCLUDES_${room}})
    string(REPLACE ";" ", " _allowed_text "${TAMSEL_ROOM_INCLUDES_${room}}")
    if(_allowed_text STREQUAL "")
        set(_allowed_text "none")
    endif()
    if(ARGN)
        set(_sources ${ARGN})
    else()
        file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
             "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
    endif()
    foreach(_f IN LISTS _sources)
        file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z_]+/")
        foreach(_line IN LISTS _lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z_]+)/.*" "\\1" _target
                                 "${_line}")
            if(_target STREQUAL "app" AND room MATCHES "^app/")
                # Within app/, the room is app/ and the folder under it.
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"](app/[A-Za-z_]+)/.*" "\\1"
                                     _target "${_line}")
            endif()
            if(NOT _target STREQUAL "app" AND NOT _target IN_LIST TAMSEL_ROOMS
               AND NOT _target IN_LIST TAMSEL_APP_ROOMS)
                continue() # not a room of the tree
            endif()
            if(NOT _target IN_LIST _allowed)
                message(FATAL_ERROR "${_f} includes ${_target}/; ${room}/ may include only the "
                                    "rooms under it (${_allowed_text}):\n${_line}")
            endif()
            if(room STREQUAL "geometry" AND _target STREQUAL "state")
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1"
                                     _header "${_line}")
                if(NOT _header IN_LIST TAMSEL_STATE_VALUES)
                    string(REPLACE ";" ", " _values "${TAMSEL_STATE_VALUES}")
                    message(FATAL_ERROR "${_f} includes ${_header}; geometry/ takes values, not "
                                        "the record: of state/ it may include only ${_values}:"
                                        "\n${_line}")
                endif()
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

# tamsel_forbid_qt_modules(<room> <files...>): no file includes a header of the Qt modules the
# room may not use (its TAMSEL_ROOM_FORBIDDEN_QT_ list): <QWidget>, <QtWidgets/QWidget> and
# <QtWidgets> alike, each module's headers known by the names in its include folder.
function(tamsel_forbid_qt_modules room)
    foreach(_module IN LISTS TAMSEL_ROOM_FORBIDDEN_QT_${room})
        set(_names "Qt${_module}")
        if(TARGET Qt6::${_module})
            get_target_property(_dirs Qt6::${_module} INTERFACE_INCLUDE_DIRECTORIES)
            foreach(_dir IN LISTS _dirs)
                if(_dir MATCHES "/Qt${_module}$" AND IS_DIRECTORY "${_dir}")
                    file(GLOB _headers RELATIVE "${_dir}" "${_dir}/Q*")
                    list(APPEND _names ${_headers})
                endif()
            endforeach()
        endif()
        foreach(_f IN LISTS ARGN)
            file(STRINGS "${_f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
            foreach(_line IN LISTS _lines)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" _header
                                     "${_line}")
                string(REGEX REPLACE "^Qt${_module}/" "" _name "${_header}")
                if(_header MATCHES "^Qt${_module}/" OR _name IN_LIST _names)
                    message(FATAL_ERROR "${_f} includes Qt${_module} (${_header}); ${room}/ may "
                                        "not use Qt${_module}:\n${_line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()

# tamsel_qt_library(<name> <folder under app/> QT <Qt targets...> [DEPS <libs...>]
#                   [EXCLUDE <file names...>]): a static library of every source of the folder
# but those excluded, on the Qt modules given; its includes are checked against the room table
# (the rooms it may include, the Qt modules it may not use) before it is made.
function(tamsel_qt_library name folder)
    cmake_parse_arguments(ARG "" "" "QT;DEPS;EXCLUDE" ${ARGN})
    set(_room "app/${folder}")
    if(NOT _room IN_LIST TAMSEL_APP_ROOMS)
        message(FATAL_ERROR "${_room} is no room of the tree; add it to TAMSEL_APP_ROOMS with the "
                            "rooms it may include")
    endif()
    file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    foreach(_excluded IN LISTS ARG_EXCLUDE)
        list(FILTER _sources EXCLUDE REGEX "/${_excluded}$")
    endforeach()
    tamsel_check_room_includes("${CMAKE_CURRENT_SOURCE_DIR}/${folder}" ${_room} ${_sources})
    tamsel_forbid_qt_modules(${_room} ${_sources})
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_QT} tamsel_warnings)
endfunction()
