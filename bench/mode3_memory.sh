#!/usr/bin/env bash
# Peak memory of a whole mode-3 run on a large selection, beside that of a run that reads the
# same exchange file and draws nothing.
#
#   bench/mode3_memory.sh path/to/multiline [megabytes]
#
# The exchange file holds a selection of lines along one zig-zag path, about MEGABYTES (default
# 200) in all. Three runs of the built program, each measured by /usr/bin/time -v (maximum
# resident set size):
#   - mode 1 without indicated points: reads the exchange file and replies the layer commands
#     alone (reading the file alone);
#   - mode 3 with a table without drawn rows: reads, then writes the selection back;
#   - mode 3 with a seven-row table: reads, writes the selection back, draws seven rows along it.
# Prints each peak, its ratio to the first, and the sizes of the files.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 path/to/multiline [megabytes]" >&2
    exit 2
fi
program=$(readlink -f "$1")
megabytes=${2:-200}
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-mode3-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/multiline"

crlf() { printf '%s\r\n' "$@"; }

# The settings file: table 1 current, its first ROWS rows drawn (intervals -6..6, radius 3).
write_settings() {
    local file=$1 rows=$2
    {
        printf '\xEF\xBB\xBF'
        crlf 50 50 1
        crlf "memory"
        for r in $(seq 1 10); do crlf $((r <= rows ? 1 : 0)); done  # Flg
        for r in $(seq 1 10); do crlf $((2 * r - 8)); done          # Kankaku
        for r in $(seq 1 10); do crlf 3; done                       # MaruR
        for r in $(seq 1 10); do crlf 3; done                       # GyakuR
        for r in $(seq 1 10); do crlf 0; done                       # Zusun
        for r in $(seq 1 10); do crlf $(((r - 1) % 9 + 1)); done    # Col
        for r in $(seq 1 10); do crlf 1; done                       # Ltp
        for r in $(seq 1 10); do crlf -1; done                      # Wid
        for t in $(seq 2 40); do
            crlf ""
            for i in $(seq 1 70); do crlf 0; done
            for i in $(seq 1 10); do crlf -1; done
        done
    } >"$file"
}

# The selection: lines along a zig-zag, each starting where the last one ended.
python3 - "$work/exchange.orig" "$megabytes" <<'PY'
import sys
path, megabytes = sys.argv[1], float(sys.argv[2])
target = int(megabytes * 1e6)
with open(path, "w", newline="") as f:
    f.write("hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\nlg0\r\nly1\r\nlc3\r\nlt1\r\n")
    size, i = 0, 0
    while size < target:
        lines = []
        for _ in range(100000):
            # Paths of ten lines each, one above the other.
            x, y = 10 * (i % 10), 20 * (i // 10)
            y1, y2 = (y + 5, y) if i % 2 else (y, y + 5)
            lines.append(f"{x} {y1} {x + 10} {y2}\r\n")
            i += 1
        chunk = "".join(lines)
        f.write(chunk)
        size += len(chunk)
PY

# Runs the program in the work folder on a fresh copy of the exchange file; prints the peak in KB.
peak() {
    cp "$work/exchange.orig" "$work/JWC_TEMP.TXT"
    /usr/bin/time -v -o "$work/time.txt" "$work/multiline" "$@" 2>/dev/null
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

exchange=$(stat -c %s "$work/exchange.orig")
write_settings "$work/multiline.dat" 0
read_kb=$(peak 1)
back_kb=$(peak 3)
back_bytes=$(stat -c %s "$work/JWC_TEMP.TXT")
write_settings "$work/multiline.dat" 7
rows_kb=$(peak 3)
rows_bytes=$(stat -c %s "$work/JWC_TEMP.TXT")

mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$read_kb" 'BEGIN { printf "%.2f", a / b }'; }
echo "exchange file: $(mb "$exchange")"
printf '%-44s %12s  %s\n' "run" "peak" "× reading alone"
printf '%-44s %12s  %s\n' "mode 1, no points (reading the file alone)" "$(mb $((read_kb * 1000)))" "1.00"
printf '%-44s %12s  %s\n' "mode 3, no drawn row (reply $(mb "$back_bytes"))" "$(mb $((back_kb * 1000)))" "$(ratio "$back_kb")"
printf '%-44s %12s  %s\n' "mode 3, seven rows (reply $(mb "$rows_bytes"))" "$(mb $((rows_kb * 1000)))" "$(ratio "$rows_kb")"
