#!/usr/bin/env bash
# Builds the line stress test with ThreadSanitizer, without the Qt program, and
# runs it: a reading loop, a network client through the network service and
# user commands on one simulated line with a misbehaving device. Any report
# stops the run. Usage: scripts/tsan-stress.sh   (MORVELL_STRESS_SECONDS: how
# long the users run, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

MORVELL_WITH_APP=0 scripts/ensure-packages.sh

build=${MORVELL_TSAN_BUILD:-build-tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELL_TSAN=ON -DMORVELL_BUILD_APP=OFF \
  -DMORVELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target line_stress_test

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export MORVELL_STRESS_SECONDS=${MORVELL_STRESS_SECONDS:-5}
timeout 300 "$build/tests/stress/line_stress_test"
