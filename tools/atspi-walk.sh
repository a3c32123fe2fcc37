#!/usr/bin/env bash
# Walks the real window with a real AT-SPI client: what a screen reader is
# told after each command, and the irreversible questions answered with Enter
# and Escape. A developer's check, not part of the test suite.
#
#   bash tools/atspi-walk.sh [path/to/orvessa]
#
# Needs (Debian 12): xvfb xauth openbox xdotool python3-pyatspi at-spi2-core
# dbus-x11; orca too with ATSPI_WALK_ORCA=1, to log what Orca itself says. Runs on its own display, session bus and accessibility bus, with
# a fresh data folder; the log is printed and kept in the data folder's parent.
# ATSPI_WALKER names another client script to run in the same set-up.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ "${1:-}" != --inside ]]; then
    exe=${1:-$here/build-test/ui/app/orvessa}
    if [[ ! -x "$exe" ]]; then
        echo "No program at $exe: build it first (cmake --build build-test --target orvessa)" >&2
        exit 2
    fi
    for tool in Xvfb openbox xdotool dbus-run-session; do
        command -v "$tool" >/dev/null || { echo "Missing $tool (see the head of this script)" >&2; exit 2; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "Missing python3-pyatspi" >&2; exit 2; }
    work=$(mktemp -d /tmp/atspi-walk.XXXXXX)
    echo "Working folder: $work"
    # Everything the walk starts belongs to this one session bus.
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" --inside "$exe" "$work"
fi

exe=$2
work=$3
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime" "$work/data"
export XDG_RUNTIME_DIR=$work/runtime
export ORVESSA_DATA_DIR=$work/data
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANG=C.UTF-8

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
display=90
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

# The accessibility bus and its registry, as a desktop session starts them.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
sleep 1
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
sleep 1

# With ATSPI_WALK_ORCA=1, a real screen reader beside the recorder: its debug
# log holds every line it would speak ("SPEECH OUTPUT"), with or without a
# speech synthesiser. Off by default: Qt waits for Orca's answer to every key,
# and a slow Orca makes the keyboard, and so the walk, stall.
if [[ "${ATSPI_WALK_ORCA:-0}" == 1 ]] && command -v orca >/dev/null; then
    mkdir -p "$work/orca"
    orca --replace -u "$work/orca" --debug-file "$work/orca-debug.log" >"$work/orca.log" 2>&1 &
    pids+=($!)
    sleep 3
fi

set +e
/usr/bin/python3 "${ATSPI_WALKER:-$here/tools/atspi-walk.py}" "$exe" "$work/data" 2>"$work/walk.err" | tee "$work/walk.log"
status=${PIPESTATUS[0]}
set -e
if [[ -f "$work/orca-debug.log" ]]; then
    grep -a "SPEECH OUTPUT" "$work/orca-debug.log" >"$work/orca-speech.log" || true
    echo "What Orca spoke: $work/orca-speech.log"
fi
echo "Log: $work/walk.log (errors: $work/walk.err)"
exit "$status"
