#!/usr/bin/env bash
# Executions per second of the libFuzzer targets, each from a fresh copy of its seeds
# (fuzz/seeds/<name>) with a fixed -seed, for a given number of inputs:
#
#   bash bench/fuzz_rate.sh [BINDIR] [RUNS] [target ...]
#
# BINDIR holds the <name>_fuzz programs (default build/fuzz/fuzz), RUNS the inputs each runs
# (default 3000). Prints per target the inputs run, the wall time, the CPU time (user + system)
# and executions per second on both: on a machine shared with other work the CPU-time figure is
# the one that compares two builds (the wall-clock one is what a quiet machine would show only
# when nothing else runs). A target that stops on a finding says so.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bindir=${1:-$here/build/fuzz/fuzz}
runs=${2:-3000}
shift 2 || shift $# || true
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then names=(reader settings multiline along); fi
work=$(mktemp -d "${TMPDIR:-/tmp}/ml-fuzz-rate.XXXXXX")
trap 'rm -rf "$work"' EXIT
for name in "${names[@]}"; do
    corpus=$work/$name
    mkdir -p "$corpus"
    cp "$here"/fuzz/seeds/"$name"/* "$corpus"/
    start=$(date +%s.%N)
    status=0
    (cd "$work" && /usr/bin/time -f "%U %S" -o "$work/$name.time" "$bindir/${name}_fuzz" "$corpus" \
        -seed=1 -runs="$runs" -print_final_stats=1 >"$work/$name.log" 2>&1) || status=$?
    end=$(date +%s.%N)
    units=$(awk '/^stat::number_of_executed_units/ {print $2}' "$work/$name.log")
    read -r user sys < <(tail -1 "$work/$name.time")
    note=""
    [[ $status -ne 0 ]] && note="  (stopped on a finding: $(grep -m1 -E 'check failed|ERROR' "$work/$name.log"))"
    awk -v n="${units:-0}" -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v name="$name" \
        -v note="$note" 'BEGIN { printf "%-9s %6d inputs  wall %6.1f s  %6.0f exec/s   cpu %6.1f s  %6.0f exec/s%s\n",
            name, n, e - s, n / (e - s), u + y, n / (u + y), note }'
done
