#!/usr/bin/env bash
# Installs what is missing, builds a release and makes the Debian package
# orvessa_<version>_amd64.deb in the project folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev and file: CPack computes the library dependencies with dpkg-shlibdeps.
bash scripts/deps.sh dpkg-dev file
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVESSA_BUILD_TESTS=OFF -DORVESSA_BUILD_BENCH=OFF
cmake --build build-package -j"$(nproc)"
rm -f build-package/orvessa_*.deb
cpack --config build-package/CPackConfig.cmake -B build-package
deb=$(ls build-package/orvessa_*_*.deb)
mv -f "$deb" .
echo "Built ./$(basename "$deb")"
