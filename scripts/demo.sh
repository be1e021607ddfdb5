#!/usr/bin/env bash
# Builds the project and starts it on the simulated demonstration line:
# the simulator serves three transducers on a pseudo-terminal mapped to COM1.
set -euo pipefail
cd "$(dirname "$0")/.."

MORVELL_WITH_APP=${MORVELL_WITH_APP:-1} scripts/ensure-packages.sh

build=${MORVELL_DEMO_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2

work=$(mktemp -d)
trap 'kill $sim 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/sim/morvell-sim" --seed sim/seeds/demo.seed --port-map "$work/ports" --control "$work/control" &
sim=$!
for _ in $(seq 50); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || { echo "the simulator did not start"; exit 1; }
echo "Simulated line: $(cat "$work/ports")"

"$build/library/io4710-probe" --port-map "$work/ports" --com 1 --speed 9600 --from 1 --to 8
