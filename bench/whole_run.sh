#!/usr/bin/env bash
# Times one whole mode-2 run of the built program, as the host starts it, beside the time of a
# trivial process on the same machine.
#
#   bench/whole_run.sh path/to/multiline [hyperfine options...]
#
# RUNNER (environment) is put before both commands, e.g. a Wine launcher, and BASELINE names the
# program timed instead of "true" (bench/wine_run.sh sets both).
#
# Prints the ratio of the two (median wall time, and user + system CPU time), and how long the
# run spends in fsync (the atomic replace of the snapshot and the reply flushes each file to the
# disk before renaming it), when strace is installed. Natively it also times, for information,
# the same run with fsync made a no-op through LD_PRELOAD, which shows the program's own work
# apart from the disk flush.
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
extra=()
if [[ -z $runner ]] && command -v cc >/dev/null; then
    printf 'int fsync(int fd) { (void)fd; return 0; }\n' >"$work/nofsync.c"
    if cc -shared -fPIC -O2 -o "$work/nofsync.so" "$work/nofsync.c" 2>/dev/null; then
        extra=(-n "multiline 2 with fsync a no-op (for information)"
            "env LD_PRELOAD=$work/nofsync.so $work/$name 2"
            -n "env true (its baseline)" "env true")
    fi
fi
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
    -n "$(basename "$baseline") (trivial process)" "${runner:+$runner }$baseline" \
    "${extra[@]}"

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
if len(r) >= 4:
    ratio("mode-2 run with fsync a no-op vs env true", r[2], r[3], "(for information)")
PY
if [[ -z $runner ]] && command -v strace >/dev/null; then
    cp exchange.orig JWC_TEMP.TXT
    strace -f -c -w -e trace=fsync,write,read,openat,rename -o "$work/strace.txt" "./$name" 2 || true
    echo "time in system calls of one run (strace -c):"
    sed -n '1,12p' "$work/strace.txt"
fi
