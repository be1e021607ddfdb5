#!/bin/sh
# Installs the built Debian packages into a clean scratch root (dpkg --root,
# maintainer scripts run outside a chroot with DPKG_ROOT set), starts
# morvell-sim, morvell-cli and the program from PATH, then purges them and
# checks that nothing of theirs is left. Run as root (dpkg needs it) after
# scripts/package.sh.
#
#   scripts/package-check.sh [build dir]        (default: build-package)
#
# The scratch root holds no Debian system, so dependencies are not installed
# there (--force-depends): the programs run on this machine's libraries, with
# the root's own /usr/lib/<arch> first on the library path. A full check on a
# fresh system is `debootstrap bookworm ROOT` followed by
# `chroot ROOT apt install /path/*.deb`; this script does not download one.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-package}
fail() { echo "FAIL: $*" >&2; exit 1; }

set -- "$build"/*.deb
[ -f "$1" ] || fail "no packages in $build (run scripts/package.sh first)"
version=$(dpkg-deb -f "$build"/morvell_*.deb Version)
packages=""
for deb in "$build"/*.deb; do packages="$packages $(dpkg-deb -f "$deb" Package)"; done

work=$(mktemp -d)
root=$work/root
sim=""
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# An empty dpkg database in the scratch root.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
listing() { (cd "$root" && find . ! -path './var/lib/dpkg/*' | sort); }
listing >"$work/before"

dpkg="dpkg --root=$root --log=$work/dpkg.log --force-depends --force-script-chrootless"
echo "== installing$packages ($version) into $root"
# shellcheck disable=SC2086
$dpkg -i "$build"/*.deb >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }

# --- The programs from PATH ------------------------------------------------
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
export PATH="$root/usr/bin:$PATH"
export LD_LIBRARY_PATH="$root/usr/lib/$arch"
for program in morvell morvell-cli morvell-sim morvell-lined; do
  [ "$(command -v $program)" = "$root/usr/bin/$program" ] || fail "$program is not on PATH from the root"
done
[ "$(ldd "$root/usr/bin/morvell-cli" | awk '/libio4710/ {print $3}')" = "$root/usr/lib/$arch/libio4710.so.1" ] ||
  fail "morvell-cli does not load the installed libio4710.so.1"
[ "$(morvell-sim --version)" = "morvell-sim $version" ] || fail "morvell-sim --version is not $version"

# The simulator finds its installed seed by name from a folder without it.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
morvell-sim --seed demo.seed --port-map "$work/ports" >"$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 50); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || { cat "$work/sim.log"; fail "morvell-sim --seed demo.seed did not start"; }
morvell-cli --port-map "$work/ports" --line COM1 scan --from 1 --to 2 >"$work/scan.txt" 2>&1 ||
  { cat "$work/scan.txt"; fail "morvell-cli scan on the simulated line"; }
grep -q "12345" "$work/scan.txt" || { cat "$work/scan.txt"; fail "the scan does not show the transducer at 1"; }
kill "$sim"
wait "$sim" 2>/dev/null || true
sim=""
echo "morvell-sim and morvell-cli work from PATH: $(grep -c . "$work/scan.txt") row(s) scanned"

# The program starts offscreen, finds its manual, and writes nothing beside itself.
home=$work/home
mkdir -p "$home"
set +e
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state QT_QPA_PLATFORM=offscreen \
  timeout 5 morvell >"$work/morvell.log" 2>&1
rc=$?
set -e
[ $rc -eq 124 ] || { cat "$work/morvell.log"; fail "morvell ended with $rc before it was stopped"; }
[ -f "$root/usr/share/morvell/manual/README.md" ] || fail "the manual is not in /usr/share/morvell/manual"
cd "$here"

# --- Removing leaves nothing ---------------------------------------------------
echo "== purging$packages"
# shellcheck disable=SC2086
$dpkg --purge $packages >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
listing >"$work/after"
# The line service's system user (systemd-sysusers) stays after a purge, as
# Debian keeps every package's system users: its account files are allowed.
accounts='^\./etc(/(passwd|group|shadow|gshadow)-?)?$'
kept=$(comm -13 "$work/before" "$work/after" | grep -E "$accounts" | tr '\n' ' ' || true)
[ -z "$kept" ] || echo "kept, as Debian keeps system users: the line service's account ($kept)"
left=$(comm -13 "$work/before" "$work/after" | grep -vE "$accounts" || true)
[ -z "$left" ] || { echo "$left"; fail "files left after purging"; }
[ -z "$(dpkg --root="$root" -l 2>/dev/null | awk '/^[a-z][a-z] / {print $2}')" ] || fail "packages still known to dpkg"
echo "installed, ran from PATH and purged without leftovers: $packages"
