#!/bin/sh
# Installs the build tree into a scratch prefix and checks the installed
# tree works on its own: the programs start and load libio4710 from ../lib,
# and another program compiles and links against io4710 through pkg-config.
# Usage: check_install.sh <build dir> <scratch dir> <C++ compiler>
set -eu
build=$1 scratch=$2 cxx=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

# Every installed program loads the installed library, not the build tree's.
for program in morvell morvell-cli; do
  [ -x "$prefix/bin/$program" ] || { [ $program = morvell ] && [ ! -e "$build/app/morvell" ] && continue; fail "$program not installed"; }
  lib=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/$program" | awk '/libio4710/ {print $3}')
  case $lib in
    "$prefix"/*) ;;
    *) fail "$program loads libio4710 from '$lib', not from $prefix" ;;
  esac
done

"$prefix/bin/morvell-cli" --help >"$scratch/cli-help.txt" 2>&1 || fail "morvell-cli --help"
"$prefix/bin/morvell-sim" --help >"$scratch/sim-help.txt" 2>&1 || fail "morvell-sim --help"
[ -f "$prefix/share/morvell-sim/seeds/demo.seed" ] || fail "seeds not installed"
# The installed simulator finds its seed by name from any folder.
(cd "$scratch" && exec "$prefix/bin/morvell-sim" --seed demo.seed --port-map "$scratch/ports" >"$scratch/sim.log" 2>&1) &
sim=$!
for _ in $(seq 50); do [ -s "$scratch/ports" ] && break; sleep 0.1; done
kill $sim 2>/dev/null || true
wait $sim 2>/dev/null || true
[ -s "$scratch/ports" ] || { cat "$scratch/sim.log"; fail "morvell-sim --seed demo.seed did not find the installed seed"; }
[ -f "$prefix/share/morvell/manual/README.md" ] || fail "manual not installed"
for page in man1/morvell-cli.1 man1/morvell-sim.1 man8/morvell-lined.8; do
  [ -f "$prefix/share/man/$page.gz" ] || fail "man page $page not installed"
done
# Every package carries its copyright and changelog.
for package in libio4710-1 libio4710-dev morvell morvell-sim; do
  [ -f "$prefix/share/doc/$package/copyright" ] && [ -f "$prefix/share/doc/$package/changelog.gz" ] ||
    fail "copyright or changelog of $package not installed"
done
# The library by its versioned name, the development link beside it.
[ "$(readlink "$(dirname "$(find "$prefix" -name libio4710.so | head -n 1)")/libio4710.so")" = libio4710.so.1 ] ||
  fail "libio4710.so does not point to libio4710.so.1"
# The line service checks its example configuration; its unit names the installed program.
"$prefix/bin/morvell-lined" --check --config "$prefix/share/doc/morvell/lined.conf.example" >/dev/null 2>&1 ||
  fail "morvell-lined --check on the example configuration"
grep -q "^ExecStart=.*/bin/morvell-lined " "$prefix/lib/systemd/system/morvell-lined.service" ||
  fail "unit not installed"
[ -f "$prefix/lib/sysusers.d/morvell-lined.conf" ] || fail "the service's user entry not installed"

# The program starts offscreen and keeps running until it is stopped.
if [ -x "$prefix/bin/morvell" ]; then
  [ -f "$prefix/share/applications/morvell.desktop" ] || fail "desktop entry not installed"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/morvell.svg" ] || fail "icon not installed"
  [ -f "$prefix/share/man/man1/morvell.1.gz" ] || fail "man page morvell.1 not installed"
  home=$scratch/home
  mkdir -p "$home"
  set +e
  HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    timeout 5 "$prefix/bin/morvell" >"$scratch/morvell.log" 2>&1
  rc=$?
  set -e
  [ $rc -eq 124 ] || { cat "$scratch/morvell.log"; fail "morvell ended with $rc before it was stopped"; }
fi

# Another program finds the library the usual way.
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name io4710.pc | head -n 1)")
pkg-config --exists io4710 || fail "pkg-config does not find io4710"
cflags=$(pkg-config --cflags io4710)
libs=$(pkg-config --libs io4710)
case $cflags in *"$prefix"*|*"$scratch"*) ;; *) fail "cflags '$cflags' do not point into the prefix" ;; esac
printf '#include <io4710.h>\nint main() { return 0; }\n' >"$scratch/user.cpp"
# shellcheck disable=SC2086
"$cxx" $cflags "$scratch/user.cpp" -o "$scratch/user" $libs || fail "a program does not build against io4710"
# The headers' minimum: C++11 (and C99 for the C interface alone).
# shellcheck disable=SC2086
"$cxx" -std=c++11 -Wall -Werror $cflags -c "$scratch/user.cpp" -o "$scratch/user11.o" ||
  fail "io4710.h does not compile as C++11"
cp "$scratch/user.cpp" "$scratch/user.c"
# shellcheck disable=SC2086
"$cxx" -x c -std=c99 -Wall -Werror $cflags -c "$scratch/user.c" -o "$scratch/user99.o" ||
  fail "io4710.h does not compile as C99"
[ -f "$(dirname "$PKG_CONFIG_PATH")/cmake/io4710/io4710Config.cmake" ] || fail "CMake package not installed"
echo "installed tree is good: $prefix"
