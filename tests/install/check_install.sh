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
[ -f "$prefix/share/doc/morvell/manual/README.md" ] || fail "manual not installed"
[ -f "$prefix/share/man/man1/morvell-cli.1" ] || fail "man page not installed"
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
[ -f "$(dirname "$PKG_CONFIG_PATH")/cmake/io4710/io4710Config.cmake" ] || fail "CMake package not installed"
echo "installed tree is good: $prefix"
