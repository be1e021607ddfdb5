#!/usr/bin/env bash
# Runs every fuzz target in turn, longer than CI does, and prints a table of
# executions, coverage and corpus size per target. Each target stops after
# MINUTES (default 10) or once its executions over all runs reach 10^7,
# whichever comes first; what a run learns stays in
# build-fuzz/long-corpus/<target> for the next one, its executions are added
# up in <target>.total, and a target already past the goal is not run again.
# A crash stops the script with its reproducer: mend it, then put the input
# in fuzz/corpus/<target>/ as a regression case.
# Usage: scripts/fuzz-long.sh [MINUTES] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
runs=${MORVELL_FUZZ_RUNS:-10000000}
build=${MORVELL_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMORVELL_FUZZ=ON -DMORVELL_BUILD_APP=OFF \
  -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF >/dev/null
targets=${*:-$(ls fuzz/corpus)}
cmake --build "$build" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done) >/dev/null
report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '| Target | Executions (all runs) | Seconds (all runs) | Coverage (edges) | Features | Corpus files |\n|---|---:|---:|---:|---:|---:|\n' \
  >"$report"
for t in $targets; do
  work="$build/long-corpus/$t"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  log="$build/long-corpus/$t.log"
  total="$build/long-corpus/$t.total"
  read -r done_execs done_seconds 2>/dev/null <"$total" || { done_execs=0; done_seconds=0; }
  if ((done_execs < runs)); then
    start=$(date +%s)
    if ! "$build/fuzz/fuzz_$t" "$work" -runs=$((runs - done_execs)) -max_total_time=$((minutes * 60)) \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/long-corpus/$t-" >"$log" 2>&1; then
      echo "fuzz_$t found a fault: see $log and $build/long-corpus/$t-*" >&2
      tail -n 30 "$log" >&2
      exit 1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    done_execs=$((done_execs + ${execs:-0}))
    done_seconds=$((done_seconds + $(date +%s) - start))
    echo "$done_execs $done_seconds" >"$total"
  fi
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  files=$(find "$work" -type f | wc -l)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$t" "$done_execs" "$done_seconds" "${cov:-?}" "${ft:-?}" "$files" >>"$report"
  echo "fuzz_$t: $done_execs executions in ${done_seconds}s over all runs" >&2
done
cat "$report"
