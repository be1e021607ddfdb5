#!/usr/bin/env bash
# Builds the project and starts it on the simulated demonstration line:
# the simulator serves three transducers on a pseudo-terminal mapped to COM1.
set -euo pipefail
cd "$(dirname "$0")/.."

MORVELL_WITH_APP=${MORVELL_WITH_APP:-1} scripts/ensure-packages.sh

build=${MORVELL_DEMO_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2

work=$(mktemp -d)
trap 'kill $sim 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/sim/morvell-sim" --seed sim/seeds/demo.seed --port-map "$work/ports" --control "$work/control" &
sim=$!
for _ in $(seq 50); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || { echo "the simulator did not start"; exit 1; }
echo "Simulated line: $(cat "$work/ports")"

echo "Who is on the line, through the library:"
"$build/library/io4710-probe" --port-map "$work/ports" --com 1 --speed 9600 --from 1 --to 8 || true

program="$build/app/morvell"
[ -x "$program" ] || exit 0

# The program keeps its settings apart from the user's for the demonstration:
# COM1 is the simulated line.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/KV"
{
  echo "[General]"
  echo "ComPortMap=$(head -n1 "$work/ports")"
  echo "ComPortA=1"
  echo "ComPortSpeedA=9600"
} > "$XDG_CONFIG_HOME/KV/Morvell.conf"

echo "Starting the program (close its window to end the demonstration)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$program"
else
  echo "(no display: running under xvfb-run)"
  xvfb-run -a "$program"
fi
