#!/usr/bin/env bash
# The fault matrix as the command line sees it: every fault kind of the
# simulator, once and always, aimed at every command family of morvell-cli.
# Each cell is "same" (the run recovered and printed what a clean run prints),
# "fail N" (a clean failure: exit status N, a message on stderr, no row that a
# clean run would not print), or "WRONG" (anything else). Prints a Markdown
# table; exits 1 when a cell is WRONG.
# Usage: scripts/fault-matrix.sh [BUILD_DIR]   (default build-test)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
sim=$build/sim/morvell-sim
cli=$build/cli/morvell-cli
work=$(mktemp -d)
trap 'kill "$simpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cat >"$work/matrix.seed" <<'SEED'
[transducer]
address = 1
variant = 0x17
version = 23
moving = off
[rk3742]
address = 0x11
SEED
"$sim" --seed "$work/matrix.seed" --port-map "$work/ports" --control "$work/sim.sock" >"$work/sim.log" 2>&1 &
simpid=$!
for _ in $(seq 50); do [ -s "$work/ports" ] && [ -S "$work/sim.sock" ] && break; sleep 0.1; done
send() { "$sim" --send "$work/sim.sock" "$@" >/dev/null; }
# Settings of their own, so that nothing of the user's leaks in.
export XDG_CONFIG_HOME=$work/config
run() { "$cli" --port-map "$work/ports" --line COM1 --format csv "$@"; }
# Times (and the clock's difference) change from run to run: they are left out
# of the comparison; the read takes the quantities that hold still.
normal() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+([+-][0-9]{2}:[0-9]{2})?//g; s/,-?[0-9]+\r?$//'; }

families=("scan:scan --from 1 --to 1" "info:info 1" "read:read 1 --mask 0x1" "journal:journal 1 4 --count 5" "clock:clock 1"
          "module:info 0x11")
faults=("silence" "garbage" "crc-header" "crc-packet" "crc-end" "short" "wrong-length" "stall ms=600"
        "disconnect ms=300" "babble ms=400")
declare -A baseline
for f in "${families[@]}"; do
  name=${f%%:*}
  args=${f#*:}
  baseline[$name]=$(run $args 2>/dev/null | normal)
done
header="| Fault |"
rule="|---|"
for f in "${families[@]}"; do header+=" ${f%%:*} |"; rule+="---|"; done
echo "$header"
echo "$rule"
wrong=0
for fault in "${faults[@]}"; do
  for mode in once always; do
    line="| \`${fault%% *} $mode\` |"
    for f in "${families[@]}"; do
      name=${f%%:*}
      args=${f#*:}
      address=1
      [ "$name" = module ] && address=0x11
      send clear 1 "$address"
      set -- $fault
      kind=$1
      shift
      send fault 1 "$address" "$kind" "$mode" "$@"
      out=$(run $args 2>"$work/err" | normal)
      status=${PIPESTATUS[0]}
      send clear 1 "$address"
      sleep 0.3  # a disconnect or babble ends before the next cell
      if [ "$status" -eq 0 ] && [ "$out" = "${baseline[$name]}" ]; then
        cell="same"
      elif [ "$status" -ne 0 ] && [ -s "$work/err" ] && [[ "${baseline[$name]}" == "$out"* ]]; then
        cell="fail $status"
      else
        cell="WRONG"
        wrong=1
        { echo "== $fault $mode / $name (status $status)"; echo "$out"; cat "$work/err"; } >>"$work/wrong.txt"
      fi
      line+=" $cell |"
    done
    echo "$line"
  done
done
[ "$wrong" -eq 0 ] || { cat "$work/wrong.txt" >&2; exit 1; }
