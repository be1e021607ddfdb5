#!/usr/bin/env bash
# Regenerates the pictures of the user's manual (docs/manual/images/*.png):
# starts the simulated line and the program offscreen, goes through the
# windows the manual shows and grabs each one.
#
#   scripts/manual-screenshots.sh            (MORVELL_SCREENSHOT_BUILD=build by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build=${MORVELL_SCREENSHOT_BUILD:-build}
case "$build" in /*) bin=$build ;; *) bin=$root/$build ;; esac
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target morvell-sim manual_screenshots

work=$(mktemp -d)
sim=""
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The demonstration line on COM1, and on COM2 a line with one transducer for
# the channel test (it talks to a single device by the broadcast address).
{
  cat sim/seeds/demo.seed
  printf '\n[transducer]\nline = 2\naddress = 1\nspeed = 9600\nserial = 777\n'
} > "$work/line.seed"
"$bin/sim/morvell-sim" --seed "$work/line.seed" --port-map "$work/ports" &
sim=$!
lines_up() { [ -f "$work/ports" ] && [ "$(wc -l < "$work/ports")" -ge 2 ]; }
for _ in $(seq 50); do lines_up && break; sleep 0.1; done
lines_up || { echo "the simulator did not start"; exit 1; }

# The program's settings, apart from the user's. Values with ';' or ',' are
# quoted: unquoted, the settings file reads them as a comment or a list.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/KV"
{
  echo "[General]"
  echo "ComPortMap=\"$(paste -sd';' "$work/ports")\""
  echo "ComPortA=1"
  echo "ComPortSpeedA=9600"
  echo "SleepRead=250"
  echo "MinFindAddres=0"
  echo "MaxFindAddress=31"
  echo "NetServers=\"server1,Подстанция 1;192.168.1.10,Стенд\""
  # Only the two simulated lines are ports of this PC.
  for n in $(seq 3 30); do echo "UseCOM$n=0"; done
} > "$XDG_CONFIG_HOME/KV/Morvell.conf"

mkdir -p docs/manual/images
# The files the program writes go to the scratch folder.
(cd "$work" && QT_QPA_PLATFORM=offscreen "$bin/tests/manual/manual_screenshots" "$root/docs/manual/images")
echo "Pictures written to docs/manual/images"
