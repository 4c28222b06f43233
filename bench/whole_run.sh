#!/usr/bin/env bash
# Times one whole mode-2 run of the built program, as the host starts it, beside the time of a
# trivial process on the same machine.
#
#   bench/whole_run.sh path/to/multiline [hyperfine options...]
#
# RUNNER (environment) is put before both commands, e.g. a Wine launcher, and BASELINE names the
# program timed instead of "true" (bench/wine_run.sh sets both).
#
# Prints the ratio of the two (median wall time, and user + system CPU time), and, when strace
# is installed, the time of one run's file system calls (the snapshot and the reply are each
# written to a temporary file and renamed over the old one; nothing is flushed to the disk).
#
# The run draws ten rounded parallel lines along a zig-zag of 99 indicated points, writes the
# repeat snapshot and replaces the exchange file with its reply; the exchange file is restored
# before every run. Needs hyperfine.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 path/to/multiline [hyperfine options...]" >&2
    exit 2
fi
program=$(readlink -f "$1")
shift
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-whole-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The program finds its settings file and exchange file beside its own executable.
name=$(basename "$program")
cp "$program" "$work/$name"
stem=${name%.*}

# Settings and exchange file: ten rounded rows along a zig-zag of 99 points.
. "$(dirname "${BASH_SOURCE[0]}")/zigzag_fixture.sh"
write_zigzag_fixture "$work" "$stem" "zig-zag bench"

runner=${RUNNER:-}
baseline=${BASELINE:-true}
cd "$work"
cp exchange.orig JWC_TEMP.TXT
$runner "./$name" 2
reply_lines=$(tr -cd '\n' <JWC_TEMP.TXT | wc -c)
echo "one run writes a reply of $reply_lines lines and a snapshot of" \
    "$(tr -cd '\n' <"$stem.pre" | wc -c) lines"

hyperfine --warmup 3 --runs 30 -N \
    --prepare "cp $work/exchange.orig $work/JWC_TEMP.TXT" \
    --export-markdown "$work/result.md" \
    --export-json "$work/result.json" \
    "$@" \
    -n "multiline 2 (99 points, 10 rows)" "${runner:+$runner }$work/$name 2" \
    -n "$(basename "$baseline") (trivial process)" "${runner:+$runner }$baseline"

echo
cat "$work/result.md"
echo
python3 - "$work/result.json" <<'PY'
import json, statistics, sys
r = json.load(open(sys.argv[1]))["results"]
run, true = r[0], r[1]
def ratio(label, a, b, target):
    wall = statistics.median(a["times"]) / statistics.median(b["times"])
    cpu = (a["user"] + a["system"]) / max(b["user"] + b["system"], 1e-9)
    print(f"ratio  {label}: {wall:.2f}x median wall time "
          f"({statistics.median(a['times']) * 1e3:.1f} ms vs {statistics.median(b['times']) * 1e3:.1f} ms), "
          f"{cpu:.2f}x user+system CPU; target {target}")
ratio("mode-2 run vs the trivial process", run, true, "<= 2x")
PY
if [[ -z $runner ]] && command -v strace >/dev/null; then
    cp exchange.orig JWC_TEMP.TXT
    strace -f -c -w -e trace=fsync,write,read,openat,rename,mmap,munmap,brk -o "$work/strace.txt" "./$name" 2 || true
    echo "time in system calls of one run (strace -c):"
    sed -n '1,12p' "$work/strace.txt"
fi
# Every page a run touches first costs a fault, about 10 us each on a virtual machine: the
# count beside the trivial process's shows how much of the difference is memory.
if [[ -z $runner && -x /usr/bin/time ]]; then
    cp exchange.orig JWC_TEMP.TXT
    run_faults=$(/usr/bin/time -f %R "./$name" 2 2>&1 >/dev/null | tail -1)
    base_faults=$(/usr/bin/time -f %R "$baseline" 2>&1 >/dev/null | tail -1)
    echo "minor page faults: $run_faults in one run, $base_faults in $(basename "$baseline")"
fi
