#!/bin/sh
# Builds the Debian package of Morvell (program, morvell-cli, morvell-sim,
# libio4710 with its headers, pkg-config file and CMake package, the manual
# and its PDF) in a release build of its own, without sanitizers or tests.
# Usage: scripts/package.sh [build dir]   (default: build-package)
# The package is left in the build dir: morvell_<version>_<arch>.deb
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
jobs=${MORVELL_JOBS:-2}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVELL_SANITIZE=OFF -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF
# Only what the package holds, the manual's PDF included.
cmake --build "$build" -j "$jobs" --target io4710 morvell-cli morvell-sim morvell-lined morvell morvell-pdf
(cd "$build" && cpack -G DEB)
ls -1 "$build"/*.deb
