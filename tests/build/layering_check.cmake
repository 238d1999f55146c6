# Configures small projects that use cmake/PureLibrary.cmake and checks the answer of each: pure
# libraries with plain includes and includes of the rooms under them configure (a plain library
# inside app/ may include app/, and a Qt program may stand beside it); a pure library that
# includes Qt, one below app/ that includes app/, and one that includes a room above it or beside
# it stop the configure step with a message naming the file and the room.
#
# The rooms of app/ are checked alike: the painting may include no widget or window header and no
# header of QtWidgets or QtPrintSupport, the widgets no window header, and each may include the
# rooms under it.
#
#   cmake -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder> -P layering_check.cmake

# configure_case(<name> <include in room/g.cpp> <line in the plain library of app/> <ok?>
#                <expected message> [<room>]): the room is geometry/ unless named.
function(configure_case name include_line cli_line expect_ok expect_message)
    set(room geometry)
    if(ARGC GREATER 5)
        set(room "${ARGV5}")
    endif()
    set(dir "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}/src/${room}" "${dir}/src/app/tamsel_render")
    file(WRITE "${dir}/src/CMakeLists.txt"
         "cmake_minimum_required(VERSION 3.25)\n"
         "project(layering LANGUAGES CXX)\n"
         "list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")\n"
         "include(PureLibrary)\n"
         "add_library(tamsel_warnings INTERFACE)\n"
         "add_subdirectory(${room})\n"
         "add_subdirectory(app/tamsel_render)\n")
    file(WRITE "${dir}/src/${room}/CMakeLists.txt" "tamsel_pure_library(lib_${room} g.cpp)\n")
    file(WRITE "${dir}/src/${room}/g.cpp" "${include_line}\nint g() { return 0; }\n")
    # A pure library inside app/ may include app/ (its own headers).
    file(WRITE "${dir}/src/app/tamsel_render/CMakeLists.txt"
         "tamsel_pure_library(lib_cli c.cpp)\n")
    file(WRITE "${dir}/src/app/tamsel_render/c.cpp"
         "#include \"app/tamsel_render/c.h\"\n${cli_line}\nint c() { return 0; }\n")
    file(WRITE "${dir}/src/app/tamsel_render/main.cpp" "#include <QGuiApplication>\n")
    file(WRITE "${dir}/src/app/tamsel_render/c.h" "int c();\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_ok AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the configure step failed:\n${err}")
    endif()
    if(NOT expect_ok)
        if(rc EQUAL 0)
            message(FATAL_ERROR "${name}: the configure step accepted ${include_line}")
        endif()
        # CMake wraps long messages; compare with the line breaks taken out.
        string(REGEX REPLACE "[ \n]+" " " flat "${err}")
        string(REGEX REPLACE "[ \n]+" " " flat_expect "${expect_message}")
        if(NOT flat MATCHES "${flat_expect}")
            message(FATAL_ERROR "${name}: expected a message matching '${expect_message}':\n${err}")
        endif()
    endif()
    message(STATUS "${name}: as expected")
endfunction()

configure_case(plain "#include <cmath>" "" TRUE "")
configure_case(room_below "#include \"crystal/cell.h\"" "" TRUE "")
configure_case(record_above "#include \"state/projection_state.h\"" "" FALSE
               "geometry/g.cpp includes state/projection_state.h; geometry/ takes values, not the record")
configure_case(state_values "#include \"state/vectors.h\"\n#include \"state/holder_settings.h\"" ""
               TRUE "")
configure_case(own_room "#include \"geometry/cell.h\"" "" TRUE "")
configure_case(room_above "#include \"poles/tables.h\"" "" FALSE
               "geometry/g.cpp includes poles/; geometry/ may include only the rooms under it")
configure_case(cycle_above " # include <cycle/cycle.h>" "" FALSE "geometry/g.cpp includes cycle/")
configure_case(panels_above "#include \"panels/readout.h\"" "" FALSE
               "geometry/g.cpp includes panels/")
# poles/ and render/ stand on one floor and do not use each other; the cycle above uses both.
configure_case(beside "#include \"render/output_mapping.h\"" "" FALSE
               "poles/g.cpp includes render/; poles/ may include only" poles)
configure_case(cycle_uses_both "#include \"render/wulff_net.h\"\n#include \"poles/tables.h\"" ""
               TRUE "" cycle)
configure_case(state_under_geometry "#include \"geometry/cell.h\"" "" FALSE
               "state/g.cpp includes geometry/; state/ may include only the rooms under it .crystal."
               state)
configure_case(state_alone "#include \"poles/tables.h\"" "" FALSE
               "state/g.cpp includes poles/; state/ may include only the rooms under it .crystal."
               state)
# crystal/ stands on the standard library alone; the tables above it use it.
configure_case(crystal_alone "#include \"geometry/cell.h\"" "" FALSE
               "crystal/g.cpp includes geometry/; crystal/ may include only the rooms under it .none."
               crystal)
configure_case(poles_use_crystal "#include \"crystal/families.h\"" "" TRUE "" poles)
configure_case(state_on_crystal "#include \"crystal/symmetry.h\"" "" TRUE "" state)
configure_case(qt "#include <QPainter>" "" FALSE "geometry/g.cpp includes Qt")
configure_case(qt_module "#include <QtCore/QString>" "" FALSE "geometry/g.cpp includes Qt")
configure_case(app_window "#include \"app/window/form1stereo.h\"" "" FALSE
               "geometry/g.cpp includes app/")
configure_case(app_angle "  #  include <app/paint/fonts.h>" "" FALSE "geometry/g.cpp includes app/")
configure_case(cli_qt "" "#include <QString>" FALSE "tamsel_render/c.cpp includes Qt")

# configure_app_case(<name> <room under app/> <include in app/room/x.cpp> <ok?> <expected message>)
function(configure_app_case name room include_line expect_ok expect_message)
    set(dir "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}/src/app/${room}")
    file(WRITE "${dir}/src/CMakeLists.txt"
         "cmake_minimum_required(VERSION 3.25)\n"
         "project(layering LANGUAGES CXX)\n"
         "list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")\n"
         "include(PureLibrary)\n"
         "add_library(tamsel_warnings INTERFACE)\n"
         "add_subdirectory(app)\n")
    file(WRITE "${dir}/src/app/CMakeLists.txt" "tamsel_qt_library(lib_${room} ${room})\n")
    file(WRITE "${dir}/src/app/${room}/x.cpp" "${include_line}\nint x() { return 0; }\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_ok AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the configure step failed:\n${err}")
    endif()
    if(NOT expect_ok)
        if(rc EQUAL 0)
            message(FATAL_ERROR "${name}: the configure step accepted ${include_line}")
        endif()
        string(REGEX REPLACE "[ \n]+" " " flat "${err}")
        string(REGEX REPLACE "[ \n]+" " " flat_expect "${expect_message}")
        if(NOT flat MATCHES "${flat_expect}")
            message(FATAL_ERROR "${name}: expected a message matching '${expect_message}':\n${err}")
        endif()
    endif()
    message(STATUS "${name}: as expected")
endfunction()

configure_app_case(paint_on_floors paint
                   "#include \"cycle/drawing.h\"\n#include <QPainter>\n#include <QtGui/QImage>" TRUE "")
configure_app_case(paint_no_widgets paint "#include \"app/widgets/picture_box.h\"" FALSE
                   "paint/x.cpp includes app/widgets/; app/paint/ may include only")
configure_app_case(paint_no_window paint "#include \"app/window/form1stereo.h\"" FALSE
                   "paint/x.cpp includes app/window/")
configure_app_case(paint_no_qt_widgets paint "#include <QtWidgets/QLabel>" FALSE
                   "paint/x.cpp includes QtWidgets .QtWidgets/QLabel.; app/paint/ may not use QtWidgets")
configure_app_case(paint_no_printing paint "#include <QtPrintSupport>" FALSE
                   "paint/x.cpp includes QtPrintSupport")
configure_app_case(widgets_on_paint widgets "#include \"app/paint/display_painter.h\"" TRUE "")
configure_app_case(widgets_no_window widgets "#include \"app/window/print_job.h\"" FALSE
                   "widgets/x.cpp includes app/window/; app/widgets/ may include only")
configure_app_case(window_on_both window
                   "#include \"app/widgets/notice.h\"\n#include \"app/paint/fonts.h\"" TRUE "")
