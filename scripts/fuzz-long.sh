#!/usr/bin/env bash
# Runs every fuzz target, longer than CI does, and prints a table of
# executions, coverage and corpus size per target. Each target stops after
# MINUTES (default 10) or once its executions over all runs reach 10^7,
# whichever comes first; what a run learns stays in
# build-fuzz/long-corpus/<target> for the next one, its executions are added
# up in <target>.total, and a target already past the goal is not run again.
# A run that was killed (machine stopped, session ended) is counted up to its
# last progress line when the script next starts, unless its log shows a
# finding. MORVELL_FUZZ_JOBS=N runs N targets at a time (default 1).
# A finding stops the script (the other targets running finish first) with its
# reproducer: mend it, then put the input in fuzz/corpus/<target>/ as a
# regression case.
# Usage: scripts/fuzz-long.sh [MINUTES] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
runs=${MORVELL_FUZZ_RUNS:-10000000}
build=${MORVELL_FUZZ_BUILD:-build-fuzz}
jobs=${MORVELL_FUZZ_JOBS:-1}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMORVELL_FUZZ=ON -DMORVELL_BUILD_APP=OFF \
  -DMORVELL_BUILD_TESTS=OFF -DMORVELL_BUILD_BENCH=OFF >/dev/null
targets=${*:-$(ls fuzz/corpus)}
cmake --build "$build" -j2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done) >/dev/null
long="$build/long-corpus"
mkdir -p "$long"

read_total() {  # prints "executions seconds" of every counted run of $1
  local execs=0 seconds=0
  read -r execs seconds 2>/dev/null <"$long/$1.total" || true
  echo "${execs:-0} ${seconds:-0}"
}

# A killed run leaves its marker (its start time) behind: count what its log
# shows it did, provided the log holds no finding.
count_killed_run() {
  local t=$1 marker="$long/$1.running" log="$long/$1.log"
  [[ -f $marker ]] || return 0
  if grep -qE '^==[0-9]+== ?ERROR|deadly signal|Test unit written' "$log" 2>/dev/null; then
    echo "fuzz_$t: the killed run's log holds a finding: see $log" >&2
    return 255
  fi
  local execs started ended done_execs done_seconds
  execs=$(grep -oE '^#[0-9]+' "$log" 2>/dev/null | tail -n 1 | tr -d '#')
  started=$(cat "$marker")
  ended=$(stat -c %Y "$log" 2>/dev/null || echo "$started")
  read -r done_execs done_seconds <<<"$(read_total "$t")"
  echo "$((done_execs + ${execs:-0})) $((done_seconds + ended - started))" >"$long/$t.total"
  rm -f "$marker"
  echo "fuzz_$t: a killed run counted with ${execs:-0} executions" >&2
}

# Inputs beyond the largest real one only add lines of the same kinds: the
# settings file and the simulator's control commands (16 a run) are fuzzed up
# to 2 KB, every other target up to libFuzzer's 4 KB.
max_len_of() {
  case $1 in
    cli_settings | sim_control) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

run_target() {
  local t=$1 work="$long/$1" log="$long/$1.log" done_execs done_seconds start execs
  mkdir -p "$work"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  count_killed_run "$t" || return 255
  read -r done_execs done_seconds <<<"$(read_total "$t")"
  ((done_execs < runs)) || return 0
  start=$(date +%s)
  echo "$start" >"$long/$t.running"
  if ! "$build/fuzz/fuzz_$t" "$work" -runs=$((runs - done_execs)) -max_total_time=$((minutes * 60)) \
      -max_len="$(max_len_of "$t")" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$long/$t-" >"$log" 2>&1; then
    rm -f "$long/$t.running"
    echo "fuzz_$t found a fault: see $log and $long/$t-*" >&2
    tail -n 30 "$log" >&2
    return 255
  fi
  rm -f "$long/$t.running"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$((done_execs + ${execs:-0})) $((done_seconds + $(date +%s) - start))" >"$long/$t.total"
  read -r done_execs done_seconds <<<"$(read_total "$t")"
  echo "fuzz_$t: $done_execs executions in ${done_seconds}s over all runs" >&2
}
export -f read_total count_killed_run max_len_of run_target
export runs build long minutes

status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target "$1"' _ {} || status=1

printf '| Target | Executions (all runs) | Seconds (all runs) | Coverage (edges) | Features | Corpus files |\n|---|---:|---:|---:|---:|---:|\n'
for t in $targets; do
  read -r done_execs done_seconds <<<"$(read_total "$t")"
  last=$(grep -E '^#[0-9]+' "$long/$t.log" 2>/dev/null | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  files=$(find "$long/$t" -type f 2>/dev/null | wc -l)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$t" "$done_execs" "$done_seconds" "${cov:-?}" "${ft:-?}" "$files"
done
exit "$status"
