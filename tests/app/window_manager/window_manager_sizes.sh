#!/usr/bin/env bash
# The outer sizes of the splash and of the window on an X server (Xvfb), without a window
# manager and under openbox. Usage: window_manager_sizes.sh PROBE
# Xvfb picks a free display itself (-displayfd); every process started here ends with the test.
set -euo pipefail
probe="$1"

for tool in Xvfb openbox xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing (test.sh installs xvfb, openbox and x11-utils)" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    for p in "${pids[@]}"; do
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# The window manager and Qt keep their settings and caches out of the user's home.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo "Xvfb on $DISPLAY"

echo "--- without a window manager"
TAMSEL_EXPECT_WM=0 "$probe"

echo "--- under openbox"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi
TAMSEL_EXPECT_WM=1 "$probe"
