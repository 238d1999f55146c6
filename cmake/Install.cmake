# Installing Tamsel as a desktop application, in the GNU layout under CMAKE_INSTALL_PREFIX, and
# its Debian package (CPack). Besides the two programs: the desktop entry, the AppStream
# metadata and the manual pages from dist/, and the icon, drawn by the build from the code that
# draws the window icon (app/paint/artwork.cpp). Nothing installed refers to the build tree: the
# programs find Qt, its plugins and translations and the fonts where Debian puts them.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Svg)

# Where the project lives on the web. The metadata names it, and its screenshot is the
# README's picture of the tagged release there (AppStream accepts only https addresses).
set(TAMSEL_HOMEPAGE "https://github.com/tamsel/tamsel" CACHE STRING
    "Home page of the project, named in the package and the AppStream metadata")
set(TAMSEL_SCREENSHOT_URL "${TAMSEL_HOMEPAGE}/raw/v${PROJECT_VERSION}/docs/screenshot.png"
    CACHE STRING "https address of the screenshot named in the AppStream metadata")

install(TARGETS tamsel tamsel-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The installed programs of a release leave out the .comment section (the compiler's name and
# version), as Debian's own packaging strips it.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_OBJCOPY)
    foreach(_program tamsel tamsel-render)
        install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${_program}\"
            COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
endif()

# --- The icon: the window icon at the sizes of the hicolor theme, and as SVG --------------------
set(TAMSEL_ICON_SIZES 16 32 48 64 128 256)
set(_icon_dir "${PROJECT_BINARY_DIR}/icons")
set(_icon_files "${_icon_dir}/scalable.svg")
foreach(_size IN LISTS TAMSEL_ICON_SIZES)
    list(APPEND _icon_files "${_icon_dir}/${_size}.png")
endforeach()

add_executable(tamsel_make_icons app/tools/make_icons.cpp)
target_link_libraries(tamsel_make_icons PRIVATE tamsel_paint Qt6::Svg tamsel_warnings)
# A sanitized build runs the tool too; what Qt keeps until exit is no leak of ours.
add_custom_command(OUTPUT ${_icon_files}
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            "$<TARGET_FILE:tamsel_make_icons>" "${_icon_dir}"
    DEPENDS tamsel_make_icons
    COMMENT "Drawing the icon of Tamsel"
    VERBATIM)
add_custom_target(tamsel_icons ALL DEPENDS ${_icon_files})

set(_hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
foreach(_size IN LISTS TAMSEL_ICON_SIZES)
    install(FILES "${_icon_dir}/${_size}.png" DESTINATION "${_hicolor}/${_size}x${_size}/apps"
            RENAME "${TAMSEL_APP_ID}.png")
endforeach()
install(FILES "${_icon_dir}/scalable.svg" DESTINATION "${_hicolor}/scalable/apps"
        RENAME "${TAMSEL_APP_ID}.svg")

# --- Desktop entry, AppStream metadata, manual pages --------------------------------------------
set(_dist "${PROJECT_BINARY_DIR}/dist")
set(TAMSEL_RELEASE_DATE 2026-12-13) # of this version, for the metadata and the manual pages
configure_file(dist/tamsel.desktop.in "${_dist}/${TAMSEL_APP_ID}.desktop" @ONLY)
configure_file(dist/tamsel.metainfo.xml.in "${_dist}/${TAMSEL_APP_ID}.metainfo.xml" @ONLY)
configure_file(dist/man/tamsel.1.in "${_dist}/tamsel.1" @ONLY)
# tamsel-render's page gets its list of options from the program's table of options.
configure_file(dist/man/tamsel-render.1.in "${_dist}/tamsel-render.1.template" @ONLY)
add_custom_command(OUTPUT "${_dist}/tamsel-render.1"
    COMMAND tamsel_render_manual "${_dist}/tamsel-render.1.template" "${_dist}/tamsel-render.1"
    DEPENDS tamsel_render_manual "${_dist}/tamsel-render.1.template"
    COMMENT "Writing the options into the manual page tamsel-render(1)"
    VERBATIM)

install(FILES "${_dist}/${TAMSEL_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_dist}/${TAMSEL_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# Manual pages are installed compressed, as Debian's policy asks (gzip -n: no name or time
# stamp inside, so the same page gives the same file).
set(_man_pages)
foreach(_page tamsel tamsel-render)
    add_custom_command(OUTPUT "${_dist}/${_page}.1.gz"
        COMMAND gzip -9 -n -k -f "${_dist}/${_page}.1"
        DEPENDS "${_dist}/${_page}.1" "${PROJECT_SOURCE_DIR}/dist/man/${_page}.1.in"
        COMMENT "Compressing the manual page ${_page}(1)"
        VERBATIM)
    list(APPEND _man_pages "${_dist}/${_page}.1.gz")
endforeach()
add_custom_target(tamsel_man_pages ALL DEPENDS ${_man_pages})
install(FILES ${_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# --- The licence and the changelog, where Debian keeps them --------------------------------------
set(TAMSEL_MAINTAINER "Tamsel developers <tamsel@users.noreply.github.com>" CACHE STRING
    "Maintainer named in the Debian package, its copyright file and its changelog")
# The copyright file in Debian's machine-readable form, made from LICENSE (MIT, "Expat" in that
# form's names): the licence's text after its title and copyright line, indented, with a blank
# line written as " .".
file(STRINGS LICENSE _licence_lines)
list(GET _licence_lines 2 _copyright_line)
string(REGEX REPLACE "^Copyright \\(c\\) " "" _copyright_holders "${_copyright_line}")
list(SUBLIST _licence_lines 4 -1 _licence_body)
set(_licence_text "")
foreach(_line IN LISTS _licence_body)
    if(_line STREQUAL "")
        string(APPEND _licence_text " .\n")
    else()
        string(APPEND _licence_text " ${_line}\n")
    endif()
endforeach()
file(WRITE "${_dist}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tamsel
Upstream-Contact: ${TAMSEL_MAINTAINER}
Source: ${TAMSEL_HOMEPAGE}

Files: *
Copyright: ${_copyright_holders}
License: Expat
${_licence_text}")
set(_doc "${CMAKE_INSTALL_DATADIR}/doc/tamsel")
install(FILES "${_dist}/copyright" DESTINATION "${_doc}")
# The changelog of this release, in Debian's form, compressed as the manual pages are.
execute_process(COMMAND date -u -R -d "${TAMSEL_RELEASE_DATE}"
                OUTPUT_VARIABLE TAMSEL_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(dist/debian/changelog.in "${_dist}/changelog" @ONLY)
add_custom_command(OUTPUT "${_dist}/changelog.gz"
    COMMAND gzip -9 -n -k -f "${_dist}/changelog"
    DEPENDS "${_dist}/changelog" "${PROJECT_SOURCE_DIR}/dist/debian/changelog.in"
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(tamsel_changelog ALL DEPENDS "${_dist}/changelog.gz")
install(FILES "${_dist}/changelog.gz" DESTINATION "${_doc}")

# --- The Debian package: cpack -G DEB in a Release build (./package.sh) -----------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsel)
set(CPACK_PACKAGE_VENDOR "Tamsel")
set(CPACK_PACKAGE_CONTACT "${TAMSEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "standard stereographic projection of a crystal")
# Lines of at most 80 characters, as the package's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tamsel draws the standard stereographic projection of any crystal, from the\n\
cube to a triclinic cell: the pole of a chosen plane h k l at the centre, the\n\
low-index plane poles and zone axes, the zone circles and, underneath, a Wulff\n\
net. The view tilts in 5 degree steps, a picked pole turns to the top, the\n\
pointer reads directions and angles, and the page prints at true scale. The\n\
window is in Japanese.\n\
tamsel-render draws the same projection without a window, as PNG, SVG, PDF and\n\
JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAMSEL_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps; besides them the program needs what it loads at run
# time: the fonts it names and Qt's Japanese translations. Qt's platform plugins (the window's
# xcb, tamsel-render's offscreen) come with libqt6gui6, which the libraries bring.
# Only Qt's public interface is used, so any Qt 6 release that dpkg-shlibdeps accepts will do.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-ipafont-gothic, qt6-translations-l10n")
include(CPack)
