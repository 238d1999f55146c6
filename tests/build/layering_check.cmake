# Configures small projects that use cmake/PureLibrary.cmake and checks the answer of each: pure
# libraries with plain includes configure (a plain library inside app/ may include app/, and a Qt
# program may stand beside it); a pure library that includes Qt, one below app/ that includes
# app/, and one that includes a room it forbids (crystal/ and geometry/), stop the configure step
# with a message naming the file.
#
#   cmake -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder> -P layering_check.cmake

function(configure_case name include_line cli_line expect_ok expect_message)
    set(dir "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}/src/geometry" "${dir}/src/app/tamsel_render")
    file(WRITE "${dir}/src/CMakeLists.txt"
         "cmake_minimum_required(VERSION 3.25)\n"
         "project(layering LANGUAGES CXX)\n"
         "list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")\n"
         "include(PureLibrary)\n"
         "add_library(tamsel_warnings INTERFACE)\n"
         "add_subdirectory(geometry)\n"
         "add_subdirectory(app/tamsel_render)\n")
    file(WRITE "${dir}/src/geometry/CMakeLists.txt" "tamsel_pure_library(lib_geometry g.cpp)\n")
    file(WRITE "${dir}/src/geometry/g.cpp" "${include_line}\nint g() { return 0; }\n")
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
configure_case(qt "#include <QPainter>" "" FALSE "geometry/g.cpp includes Qt")
configure_case(qt_module "#include <QtCore/QString>" "" FALSE "geometry/g.cpp includes Qt")
configure_case(app_window "#include \"app/window/form1stereo.h\"" "" FALSE
               "geometry/g.cpp includes app/")
configure_case(app_angle "  #  include <app/qt/fonts.h>" "" FALSE "geometry/g.cpp includes app/")
configure_case(cli_qt "" "#include <QString>" FALSE "tamsel_render/c.cpp includes Qt")

# A library that forbids rooms (as crystal/ forbids geometry/, poles/, render/ and panels/).
function(forbid_case name include_line expect_ok)
    set(dir "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}/src/crystal")
    file(WRITE "${dir}/src/CMakeLists.txt"
         "cmake_minimum_required(VERSION 3.25)\n"
         "project(layering LANGUAGES CXX)\n"
         "list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")\n"
         "include(PureLibrary)\n"
         "add_library(tamsel_warnings INTERFACE)\n"
         "add_subdirectory(crystal)\n")
    file(WRITE "${dir}/src/crystal/CMakeLists.txt"
         "tamsel_pure_library(lib_crystal k.cpp FORBID geometry poles)\n")
    file(WRITE "${dir}/src/crystal/k.cpp" "${include_line}\nint k() { return 0; }\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " flat "${err}")
    if(expect_ok AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the configure step failed:\n${err}")
    elseif(NOT expect_ok AND (rc EQUAL 0 OR NOT flat MATCHES "crystal/k.cpp includes geometry/"))
        message(FATAL_ERROR "${name}: expected a refusal of crystal/k.cpp:\n${err}")
    endif()
    message(STATUS "${name}: as expected")
endfunction()

forbid_case(forbid_plain "#include \"crystal/cell.h\"" TRUE)
forbid_case(forbid_room "#include \"geometry/axes.h\"" FALSE)
