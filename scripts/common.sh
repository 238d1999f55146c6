# Shared by run.sh, test.sh and bench.sh: install what is missing (Debian 12, as root or
# through sudo) and configure builds.

TAMSEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages pkg...: apt-get installs those that are not installed yet.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

# qt6-translations-l10n: Qt's own texts (context menus, file dialogs) in Japanese at run time.
# gemmi-dev (header-only) knows the space groups and reads CIF files; its CIF parser needs
# tao-pegtl-dev.
# libfontconfig-dev: tamsel-render starts fontconfig beside Qt.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev
                fonts-ipafont-mincho fonts-ipafont-gothic qt6-svg-dev qt6-translations-l10n
                gemmi-dev tao-pegtl-dev zlib1g-dev libfontconfig-dev)
# What package.sh needs besides: dpkg-shlibdeps works out the package's dependencies, and CPack
# finds the programs to give it with file.
PACKAGE_PACKAGES=(dpkg-dev file)

# ccache, when installed, keeps compiled objects between builds and between checkouts of the tree.
CMAKE_LAUNCHER_ARGS=()
if command -v ccache >/dev/null; then
    CMAKE_LAUNCHER_ARGS=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$TAMSEL_ROOT" CCACHE_NOHASHDIR=1
fi
