#!/usr/bin/env bash
# Times two builds of the program side by side on the same whole runs, as the host starts them:
#
#   bench/old_new_runs.sh OLD_PROGRAM NEW_PROGRAM [hyperfine options...]
#
# - mode 2: ten rounded rows along a zig-zag of 99 indicated points (bench/zigzag_fixture.sh);
# - mode 3: a road table along a selection of 100 000 lines, 1 000 zig-zag paths of 100
#   segments each (written back and drawn along).
# Prints hyperfine's table and, per mode, the ratio new / old of the median wall time and of the
# user + system CPU time (below 1: the new build is faster). Needs hyperfine.
set -euo pipefail

if [[ $# -lt 2 || ! -x "$1" || ! -x "$2" ]]; then
    echo "usage: $0 OLD_PROGRAM NEW_PROGRAM [hyperfine options...]" >&2
    exit 2
fi
old=$(readlink -f "$1")
new=$(readlink -f "$2")
shift 2
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-old-new.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/zigzag_fixture.sh"
for side in old new; do
    mkdir "$work/$side"
    cp "${!side}" "$work/$side/multiline"
    write_zigzag_fixture "$work/$side" multiline "old against new"
done
# Mode 3 draws a road table (a centre line and edges 3 to each side, radii 2 and 4) from its
# own folders, along a selection of 1 000 paths of 100 segments, zig-zagging 10 across and 5 up
# and down.
for side in old new; do
    mkdir "$work/$side-road"
    cp "${!side}" "$work/$side-road/multiline"
done
python3 - "$work/old-road/multiline.dat" <<'PY'
import sys
rows = [(1, 3, 2, 4, 2, 1), (1, 0, 0, 0, 6, 5), (1, -3, 4, 2, 2, 1)] + [(0, 0, 0, 0, 0, 0)] * 7
lines = ["50", "50", "1", "road"]
for field in range(4):
    lines += [str(r[field]) for r in rows]
lines += ["0"] * 10
lines += [str(r[4]) for r in rows] + [str(r[5]) for r in rows] + ["-1"] * 10
for t in range(2, 41):
    lines += [""] + ["0"] * 70 + ["-1"] * 10
assert len(lines) == 3243
with open(sys.argv[1], "w", newline="", encoding="utf-8") as f:
    f.write("\ufeff" + "".join(l + "\r\n" for l in lines))
PY
cp "$work/old-road/multiline.dat" "$work/new-road/multiline.dat"
python3 - "$work/mode3.orig" <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n")
    for p in range(1000):
        for i in range(100):
            y0 = 1000 * p + (5 if i % 2 else 0)
            y1 = 1000 * p + (5 if (i + 1) % 2 else 0)
            f.write(f"{10 * i} {y0} {10 * (i + 1)} {y1}\r\n")
PY

hyperfine --warmup 2 --runs 15 -N --export-json "$work/result.json" "$@" \
    --prepare "cp $work/old/exchange.orig $work/old/JWC_TEMP.TXT" -n "old mode 2" "$work/old/multiline 2" \
    --prepare "cp $work/new/exchange.orig $work/new/JWC_TEMP.TXT" -n "new mode 2" "$work/new/multiline 2" \
    --prepare "cp $work/mode3.orig $work/old-road/JWC_TEMP.TXT" -n "old mode 3" "$work/old-road/multiline 3" \
    --prepare "cp $work/mode3.orig $work/new-road/JWC_TEMP.TXT" -n "new mode 3" "$work/new-road/multiline 3"

python3 - "$work/result.json" <<'PY'
import json, statistics, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
for mode in ("mode 2", "mode 3"):
    o, n = r["old " + mode], r["new " + mode]
    wo, wn = statistics.median(o["times"]), statistics.median(n["times"])
    co, cn = o["user"] + o["system"], n["user"] + n["system"]
    print(f"{mode}: old {wo * 1e3:.1f} ms, new {wn * 1e3:.1f} ms median wall: ratio {wn / wo:.2f}; "
          f"user+system CPU ratio {cn / max(co, 1e-9):.2f}")
PY
