#!/bin/sh
# Builds the Debian packages of Morvell in a release build of its own,
# without sanitizers or tests, with Debian's hardening flags:
#   libio4710-1    the shared library libio4710.so.1
#   libio4710-dev  its headers, pkg-config file and CMake package
#   morvell        the program, morvell-cli, morvell-lined, the manual and its PDF
#   morvell-sim    the simulated line and its seeds
# then checks them with lintian when it is there (scripts/package-check.sh
# installs them into a scratch root and removes them again).
# Usage: scripts/package.sh [build dir]   (default: build-package)
# The packages are left in the build dir: <name>_<version>_<arch>.deb
#
# Compiled as Debian compiles (build type None, dpkg-buildflags: -O2 -g,
# fortify, stack protector; linked with relro and now). With
# MORVELL_PACKAGE_BUILDFLAGS=0 it compiles as a plain Release build instead
# (the linker's hardening stays): much faster when ccache holds a Release
# build of the same sources, for trying the packaging itself.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
jobs=${MORVELL_JOBS:-2}

buildtype=None cflags="" cxxflags="" ldflags="-Wl,-z,relro -Wl,-z,now"
if command -v dpkg-buildflags >/dev/null 2>&1; then
  ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
  if [ "${MORVELL_PACKAGE_BUILDFLAGS:-1}" != 0 ]; then
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    cflags="$cppflags $(dpkg-buildflags --get CFLAGS)" cxxflags="$cppflags $(dpkg-buildflags --get CXXFLAGS)"
  fi
fi
[ "${MORVELL_PACKAGE_BUILDFLAGS:-1}" = 0 ] && buildtype=Release

launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=$buildtype -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVELL_SANITIZE=OFF -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF -DMORVELL_BUILD_PDF=ON \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" $launcher
# Only what the packages hold, the manual's PDF and compressed pages included.
cmake --build "$build" -j "$jobs" --target io4710 morvell-cli morvell-sim morvell-lined morvell morvell-pdf \
  morvell_compressed_docs
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
# CPack gives a library in /usr/lib maintainer scripts that call ldconfig;
# Debian runs ldconfig through the package's trigger instead
# (packaging/libio4710-1/triggers), so the library package is made again
# without them.
for deb in "$build"/libio4710-1_*.deb; do
  unpacked=$(mktemp -d)
  dpkg-deb -R "$deb" "$unpacked/p"
  rm -f "$unpacked/p/DEBIAN/postinst" "$unpacked/p/DEBIAN/postrm"
  dpkg-deb --root-owner-group --build "$unpacked/p" "$deb" >/dev/null
  rm -rf "$unpacked"
done
ls -1 "$build"/*.deb
if command -v lintian >/dev/null 2>&1; then
  lintian --info "$build"/*.deb
else
  echo "lintian is not installed (apt-get install lintian): the packages were not checked"
fi
