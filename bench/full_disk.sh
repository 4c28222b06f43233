#!/usr/bin/env bash
# Runs modes 2, 3 and 4 of the built program on a nearly full disk, again and again, and checks
# that neither the exchange file nor the repeat snapshot is ever lost.
#
#   bench/full_disk.sh path/to/multiline [runs [seed]]
#
# Needs root: the program runs in a small tmpfs mounted under /tmp (unmounted at the end). Before
# each run the disk is filled up and then some pages (4 KB each) are freed, at random: 0 to 63
# for mode 3 (its reply takes 46), 0 to 3 for modes 2 and 4 (whose files take one each); the
# mode is picked at random too. Mode 3 draws a seven-row table along a selection of 200 lines,
# modes 2 and 4 along four indicated points; an earlier run's snapshot is in place before each
# run. After the run the exchange file must be the whole reply, the selection written back (mode
# 3), or the exchange file as the host wrote it; the snapshot must be the new one (mode 2) or the
# earlier one; no temporary file may remain. Prints what each run left and the counts. (Mode 4
# repeats the earlier snapshot, which draws along two points.)
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 path/to/multiline [runs [seed]]" >&2
    exit 2
fi
program=$(readlink -f "$1")
runs=${2:-100}
RANDOM=${3:-1}
[[ $(id -u) -eq 0 ]] || { echo "$0: mounting a tmpfs needs root" >&2; exit 2; }

crlf() { printf '%s\r\n' "$@"; }

# The settings file: table 1 current, its first ROWS rows drawn (intervals -6..6, radius 3).
write_settings() {
    local file=$1 rows=$2
    {
        printf '\xEF\xBB\xBF'
        crlf 50 50 1
        crlf "full disk"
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

# The host's exchange file for mode 3: 200 selected lines along a zig-zag.
write_selection() {
    {
        crlf "hk 0" "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1" "hzs 420 297" "lg0" "ly1" "lc3" "lt1"
        for i in $(seq 0 199); do crlf "$((10 * i)) $(((i % 2) * 5)) $((10 * i + 10)) $((((i + 1) % 2) * 5))"; done
    } >"$1"
}

write_points() { crlf "hk 0" "lg0" "ly0" "hp1 0 0" "hp2 100 0" "hp3 100 50" "hp4 0 80" >"$1"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-full-disk.XXXXXX")
disk=$work/disk
mkdir "$disk"
cleanup() {
    mountpoint -q "$disk" && umount "$disk"
    rm -rf "$work"
}
trap cleanup EXIT

# References, written with room as the disk has it.
ref=$work/ref
mkdir "$ref"
cp "$program" "$ref/multiline"
write_selection "$work/selection"
write_points "$work/points"
write_settings "$ref/multiline.dat" 0
cp "$work/selection" "$ref/JWC_TEMP.TXT" && "$ref/multiline" 3 && cp "$ref/JWC_TEMP.TXT" "$work/writeback3"
write_settings "$ref/multiline.dat" 7
crlf "hp1 0 0" "hp2 0 100" >"$ref/JWC_TEMP.TXT" && "$ref/multiline" 2 && cp "$ref/multiline.pre" "$work/earlier.pre"
cp "$work/points" "$ref/JWC_TEMP.TXT" && "$ref/multiline" 2 2>/dev/null
cp "$ref/JWC_TEMP.TXT" "$work/reply2" && cp "$ref/multiline.pre" "$work/new.pre"
cp "$work/earlier.pre" "$ref/multiline.pre"
cp "$work/points" "$ref/JWC_TEMP.TXT" && "$ref/multiline" 4 && cp "$ref/JWC_TEMP.TXT" "$work/reply4"
cp "$work/selection" "$ref/JWC_TEMP.TXT" && "$ref/multiline" 3 && cp "$ref/JWC_TEMP.TXT" "$work/reply3"
echo "references: mode 3 reply $(stat -c %s "$work/reply3") bytes, its write-back" \
    "$(stat -c %s "$work/writeback3"), the selection $(stat -c %s "$work/selection");" \
    "mode 2 reply $(stat -c %s "$work/reply2"), snapshot $(stat -c %s "$work/new.pre")"

# The disk: the program and its settings, and 3 MB more.
size=$(( ($(stat -c %s "$program") / 4096 + 1) * 4096 + 3 * 1024 * 1024 ))
mount -t tmpfs -o size=$size tmpfs "$disk"
cp "$program" "$disk/multiline"
cp "$ref/multiline.dat" "$disk/multiline.dat"

declare -A count=()
lost=0
for run in $(seq 1 "$runs"); do
    modes=(2 3 4)
    mode=${modes[RANDOM % 3]}
    free=$((mode == 3 ? RANDOM % 64 : RANDOM % 4))
    rm -f "$disk/filler" "$disk"/*.tmp
    if [[ $mode == 3 ]]; then cp "$work/selection" "$disk/JWC_TEMP.TXT"; else cp "$work/points" "$disk/JWC_TEMP.TXT"; fi
    orig=$([[ $mode == 3 ]] && echo "$work/selection" || echo "$work/points")
    cp "$work/earlier.pre" "$disk/multiline.pre"
    # Fill the disk, then free the pages asked for.
    cat /dev/zero >"$disk/filler" 2>/dev/null || true
    truncate -s "-$((free * 4096))" "$disk/filler"
    notice=$("$disk/multiline" "$mode" 2>&1 >/dev/null | head -c 60 | tr '\n' ' ') || true
    exchange=lost
    if [[ -f $disk/JWC_TEMP.TXT ]]; then
        if cmp -s "$disk/JWC_TEMP.TXT" "$work/reply$mode"; then exchange=reply
        elif [[ $mode == 3 ]] && cmp -s "$disk/JWC_TEMP.TXT" "$work/writeback3"; then exchange=written-back
        elif cmp -s "$disk/JWC_TEMP.TXT" "$orig"; then exchange=as-it-was
        fi
    fi
    snapshot=lost
    if [[ -f $disk/multiline.pre ]]; then
        if [[ $mode == 2 ]] && cmp -s "$disk/multiline.pre" "$work/new.pre"; then snapshot=new
        elif cmp -s "$disk/multiline.pre" "$work/earlier.pre"; then snapshot=earlier
        fi
    fi
    leftover=$(find "$disk" -name "*.tmp" | wc -l)
    if [[ $exchange == lost || $snapshot == lost || $leftover != 0 ]]; then lost=$((lost + 1)); fi
    printf 'run %3d: mode %s, %2d free pages: exchange file %-12s snapshot %-7s %s\n' \
        "$run" "$mode" "$free" "$exchange," "$snapshot" "${notice:+(notice)}"
    key="mode $mode: $exchange, snapshot $snapshot"
    count[$key]=$((${count[$key]:-0} + 1))
done
echo
for key in "${!count[@]}"; do printf '%4d  %s\n' "${count[$key]}" "$key"; done | sort -k3
echo "$runs runs; runs that lost the exchange file or the snapshot or left a temporary file: $lost"
[[ $lost -eq 0 ]]
