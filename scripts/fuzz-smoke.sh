#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang) and runs each for a short,
# bounded time from its checked-in corpus. A crash fails the run; its input
# belongs in fuzz/corpus/<target>/ as a regression case once mended.
# Usage: scripts/fuzz-smoke.sh [target...]   (default: every corpus folder)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${MORVELL_FUZZ_SECONDS:-20}
build=${MORVELL_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMORVELL_FUZZ=ON -DMORVELL_BUILD_APP=OFF \
  -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF >/dev/null
targets=${*:-$(ls fuzz/corpus)}
cmake --build "$build" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in $targets; do
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t"/
  echo "fuzz_$t: ${seconds}s"
  "$build/fuzz/fuzz_$t" "$work/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 2>&1 | tail -n 2
done
