#!/usr/bin/env bash
# Renders the main window (Sample 2, each tab, both themes) into docs/screenshots.
# Run again whenever the look changes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target screenshots
mkdir -m700 -p "${XDG_RUNTIME_DIR:=/tmp/orvessa-runtime-$(id -u)}"
export XDG_RUNTIME_DIR
# A desktop-sized screen: on the offscreen default (800 x 600) the window
# would scroll its content.
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tools/screenshot-screen.json" build/ui/app/screenshots docs/screenshots
ls docs/screenshots
