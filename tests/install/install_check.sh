#!/usr/bin/env bash
# install_check.sh CHECK BUILD_DIR ROOT APP_ID VERSION: one check of the installed program.
# "install" installs BUILD_DIR into ROOT (DESTDIR, prefix /usr); every other check reads ROOT.
set -euo pipefail
check="$1" build="$2" root="$3" app_id="$4" version="$5"
usr="$root/usr"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every file that an install puts down, relative to the prefix.
expected_files() {
    printf '%s\n' bin/tamsel bin/tamsel-render \
        "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
        share/man/man1/tamsel.1.gz share/man/man1/tamsel-render.1.gz \
        share/doc/tamsel/copyright share/doc/tamsel/changelog.gz \
        "share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in 16 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
}

case "$check" in
install)
    rm -rf "$root"
    DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
    ;;

files)
    # Exactly the expected files, none empty, the programs executable, each PNG at its size.
    diff <(expected_files | sort) <(cd "$usr" && find . -type f | sed 's|^\./||' | sort) ||
        fail "the installed files differ from the expected ones (< expected, > installed)"
    while read -r f; do
        [ -s "$usr/$f" ] || fail "$f is missing or empty"
    done < <(expected_files)
    for program in tamsel tamsel-render; do
        [ -x "$usr/bin/$program" ] || fail "bin/$program is not executable"
    done
    for size in 16 32 48 64 128 256; do
        f="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        file -b "$f" | grep -q "^PNG image data, $size x $size," ||
            fail "$f: $(file -b "$f") (wanted $size x $size)"
    done
    svg="$usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    grep -q '<svg' "$svg" && grep -q 'viewBox="0 0 32 32"' "$svg" || fail "$svg is no square SVG"
    ;;

desktop_entry)
    desktop="$usr/share/applications/$app_id.desktop"
    out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
    # Hints (advice) pass; errors and warnings do not.
    if grep -Eq ': (error|warning):' <<<"$out"; then fail "desktop-file-validate: $out"; fi
    exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
    [ -x "$usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
    icon="$(sed -n 's/^Icon=//p' "$desktop")"
    [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "Icon=$icon is not installed in the hicolor theme"
    for key in 'Name' 'Name\[ja\]' 'GenericName' 'GenericName\[ja\]' 'Comment' 'Comment\[ja\]' \
        'Keywords' 'Keywords\[ja\]'; do
        grep -Eq "^$key=.+" "$desktop" || fail "no $key in the desktop entry"
    done
    grep -qx 'Categories=Science;Education;' "$desktop" || fail "Categories are not Science;Education;"
    grep -qx 'Terminal=false' "$desktop" || fail "the entry asks for a terminal"
    ;;

metainfo)
    metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    # What it names is installed: the desktop entry it launches and both programs it provides.
    launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
    [ -f "$usr/share/applications/$launchable" ] || fail "launchable $launchable is not installed"
    for program in tamsel tamsel-render; do
        grep -q "<binary>$program</binary>" "$metainfo" || fail "metainfo does not provide $program"
    done
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"
    grep -Eq '<image>https://[^<]+\.png</image>' "$metainfo" || fail "no https screenshot"
    ;;

commands)
    # --help and --version need no display; an unknown option gives exit code 2.
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/tamsel" --help)" ||
        fail "tamsel --help exits with $?"
    grep -q -- '--version' <<<"$out" || fail "tamsel --help does not list --version: $out"
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/tamsel" --version)"
    [ "$out" = "tamsel (Tamsel) $version" ] || fail "tamsel --version: '$out'"
    out="$("$usr/bin/tamsel-render" --version)"
    [ "$out" = "tamsel-render (Tamsel) $version" ] || fail "tamsel-render --version: '$out'"
    for program in tamsel tamsel-render; do
        status=0
        err="$(env -u DISPLAY "$usr/bin/$program" --no-such-option 2>&1 >/dev/null)" || status=$?
        [ "$status" -eq 2 ] || fail "$program --no-such-option exits with $status"
        grep -q 'no-such-option' <<<"$err" || fail "$program --no-such-option says: $err"
    done
    ;;

render_elsewhere)
    # From a folder of its own, with nothing of the build tree on its path: the installed
    # tamsel-render draws a projection.
    for program in tamsel tamsel-render; do
        if readelf -d "$usr/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
            fail "$program keeps a library path: $(readelf -d "$usr/bin/$program" | grep -E 'RPATH|RUNPATH')"
        fi
    done
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && env -u QT_QPA_PLATFORM PATH="$usr/bin:/usr/bin:/bin" \
        tamsel-render --hkl 1 1 1 --png out.png --json report.json) || fail "tamsel-render failed"
    file -b "$work/out.png" | grep -q '^PNG image data, 617 x 553,' ||
        fail "out.png: $(file -b "$work/out.png" 2>&1)"
    grep -q '"hkl":\[1,1,1\]' "$work/report.json" || fail "report.json has no hkl 1 1 1"
    # The same drawing as the program in the build tree, to the byte.
    "$build/app/tamsel_render/tamsel-render" --hkl 1 1 1 --png "$work/built.png" \
        --json "$work/built.json"
    cmp -s "$work/report.json" "$work/built.json" || fail "report.json differs from the build's"
    cmp -s "$work/out.png" "$work/built.png" || fail "out.png differs from the build's"
    ;;

man_pages)
    for page in tamsel tamsel-render; do
        f="$usr/share/man/man1/$page.1.gz"
        gzip -t "$f" || fail "$page.1.gz is no gzip file"
        # As lintian checks a page: every warning of man and groff shown, none allowed.
        warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l -Tutf8 -Z "$f" 2>&1 >/dev/null)"
        [ -z "$warnings" ] || fail "man -l $page.1: $warnings"
        warnings="$(zcat "$f" | groff -ww -man -k -Tutf8 -z 2>&1)"
        [ -z "$warnings" ] || fail "groff -ww $page.1: $warnings"
        text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$f" 2>/dev/null)"
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
            grep -q "^$section" <<<"$text" || fail "$page.1 has no $section section"
        done
        grep -q "Tamsel $version" <<<"$text" || fail "$page.1 does not name version $version"
        # Every option that the program's --help lists has its entry in the page.
        for option in $(env -u DISPLAY "$usr/bin/$page" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
            grep -qE -- "^ +(-[a-zA-Z], )?$option( |,|$)" <<<"$text" ||
                fail "$page.1 has no entry for $option"
        done
    done
    ;;

debian_package)
    # The Debian package from this build's programs, read back with dpkg-deb.
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
        { cat "$out/cpack.log" >&2; fail "cpack"; exit 1; }
    deb="$(ls "$out"/tamsel_*.deb)"
    [[ "$(basename "$deb")" == tamsel_${version}_$(dpkg --print-architecture).deb ]] ||
        fail "package file $(basename "$deb")"
    info="$(dpkg-deb --info "$deb")"
    grep -q '^ Package: tamsel$' <<<"$info" || fail "no Package: tamsel"
    grep -q "^ Version: $version\$" <<<"$info" || fail "no Version: $version"
    depends="$(sed -n 's/^ Depends: //p' <<<"$info")"
    # From the shared libraries (dpkg-shlibdeps), and what the program loads at run time.
    for need in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
        fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n; do
        tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$need" ||
            fail "Depends lacks $need: $depends"
    done
    # Qt as any Qt application takes it: no pin to the release built with.
    tr ',' '\n' <<<"$depends" | grep -q -- '-abi' && fail "Depends pins an ABI: $depends"
    # Nothing that the programs do not load: qt6-qpa-plugins holds only VNC and touch plugins.
    tr ',' '\n' <<<"$depends" | grep -q 'qt6-qpa-plugins' && fail "Depends names qt6-qpa-plugins"
    # The description: every line within 80 characters, and up to date.
    description="$(dpkg-deb --field "$deb" Description)"
    long="$(awk 'length > 80' <<<"$description")"
    [ -z "$long" ] || fail "description lines over 80 characters: $long"
    grep -qi 'cubic' <<<"$description" && fail "the description still says cubic: $description"
    for word in 'any crystal' PNG SVG PDF JSON; do
        grep -q "$word" <<<"$description" || fail "the description does not say $word"
    done
    # The licence, in Debian's machine-readable form, made from LICENSE.
    copyright="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tamsel/copyright)"
    grep -qx 'License: Expat' <<<"$copyright" || fail "the copyright file names no Expat licence"
    grep -q 'Permission is hereby granted' <<<"$copyright" || fail "the copyright file lacks the licence"
    # lintian, when it is installed: no error and no warning.
    if command -v lintian >/dev/null; then
        report="$(lintian --fail-on none "$deb" 2>&1)"
        if grep -E '^(E|W): ' <<<"$report"; then fail "lintian: $report"; fi
    else
        echo "lintian is not installed: the package was not checked with it"
    fi
    # The package holds exactly what an install puts down, under /usr.
    diff <(expected_files | sed 's|^|./usr/|' | sort) \
        <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
        fail "the package's files differ from an install's (< install, > package)"
    ;;

*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
