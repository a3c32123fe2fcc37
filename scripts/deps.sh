#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, if missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-base-private-dev qt6-svg-dev sqlite3 poppler-utils
          fonts-dejavu-core fonts-liberation2 fonts-symbola fonts-cantarell
          desktop-file-utils appstream shared-mime-info "$@")
# poppler-utils: the report tests read PDFs with pdftotext.
# qt6-base-private-dev: the accessibility tests switch Qt's events on without
# a screen reader, as Qt's own tests do.
# desktop-file-utils, appstream: the install test validates the desktop entry
# and the AppStream metadata; shared-mime-info, the plan file type.
# Fonts: DejaVu Sans is the window's designed face (a minimal system has only
# a monospace one), Liberation Sans stands in for the reports' Arial, Symbola
# draws the pointer sign, and Cantarell (GNOME's face) is one of the faces the
# layout tests measure with.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
