#!/usr/bin/env bash
# Starts several instances of the built program at once in one folder, as a host (or a user
# clicking twice) might, round after round, and counts the rounds that lose the reply.
#
#   bench/concurrent_runs.sh [--read-only] path/to/multiline[.exe] [rounds] [instances]
#
# Every round restores the same exchange file (99 indicated points) and starts `instances`
# (default 2) runs of mode 2 together. A run that reads the exchange file before any other has
# replied replies with the drawing; a run started so late that another one's reply already
# stands reads that reply as its exchange file (it holds no points) and replies to it with the
# attribute commands only, keeping the snapshot: that is what two starts on one exchange file
# mean, and nothing is lost by it. Afterwards the folder must hold one of these two replies,
# the snapshot of the drawing, and no temporary file. Prints how many of the `rounds` (default
# 200) ended each way. A stress script, not a test: it depends on the machine's timing.
#
# --read-only: the exchange file is made read-only before every round (no write permission,
# which Wine shows as the read-only attribute); the reply replaces it all the same.
#
# A Windows program (a name ending in .exe) runs under Wine through scripts/wine-run, in the
# prefix of the build tree unless WINEPREFIX names another; a wineserver is kept running for the
# whole script, so that the instances of a round start as close together as natively.
set -euo pipefail

readonly_exchange=0
if [[ ${1:-} == --read-only ]]; then
    readonly_exchange=1
    shift
fi
if [[ $# -lt 1 || ! -f "$1" ]]; then
    echo "usage: $0 [--read-only] path/to/multiline[.exe] [rounds] [instances]" >&2
    exit 2
fi
program=$(readlink -f "$1")
rounds=${2:-200}
instances=${3:-2}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

runner=()
if [[ $program == *.exe ]]; then
    export WINEPREFIX="${WINEPREFIX:-$here/build/wineprefix}"
    runner=("$here/scripts/wine-run")
    "${runner[@]}" wineboot -i >/dev/null 2>&1 || true
    wineserver -p 2>/dev/null || true
elif [[ ! -x $program ]]; then
    echo "$program is not executable" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-concurrent.XXXXXX")
cleanup() {
    [[ ${#runner[@]} -eq 0 ]] || wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
name=$(basename "$program")
cp "$program" "$work/$name"
stem=${name%.*}

# Settings and exchange file: ten rounded rows along a zig-zag of 99 points.
. "$here/bench/zigzag_fixture.sh"
write_zigzag_fixture "$work" "$stem" "concurrent runs"

# Puts the exchange file of a round in place, read-only when asked.
restore_exchange() {
    rm -f JWC_TEMP.TXT
    cp exchange.orig JWC_TEMP.TXT
    if [[ $readonly_exchange -eq 1 ]]; then chmod a-w JWC_TEMP.TXT; fi
}

cd "$work"
# The reply and snapshot of one run alone.
restore_exchange
"${runner[@]}" "./$name" 2
mv JWC_TEMP.TXT reply.expected
mv "$stem.pre" pre.expected
# The reply of a run that reads that reply as its exchange file.
cp reply.expected JWC_TEMP.TXT
"${runner[@]}" "./$name" 2
mv JWC_TEMP.TXT reply.late
rm -f "$stem.pre"

drawing=0 late=0 missing=0 other=0 snapshot=0 leftover=0
for round in $(seq 1 "$rounds"); do
    restore_exchange
    rm -f "$stem.pre"
    pids=()
    for i in $(seq 1 "$instances"); do
        "${runner[@]}" "./$name" 2 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
    if [[ ! -e JWC_TEMP.TXT ]]; then
        missing=$((missing + 1))
    elif cmp -s JWC_TEMP.TXT reply.expected; then
        drawing=$((drawing + 1))
    elif cmp -s JWC_TEMP.TXT reply.late; then
        late=$((late + 1))
    else
        other=$((other + 1))
    fi
    if ! cmp -s "$stem.pre" pre.expected 2>/dev/null; then snapshot=$((snapshot + 1)); fi
    if compgen -G "*.tmp" >/dev/null; then
        leftover=$((leftover + 1))
        rm -f ./*.tmp
    fi
done
how=natively
[[ ${#runner[@]} -eq 0 ]] || how="under Wine"
on="an exchange file"
[[ $readonly_exchange -eq 0 ]] || on="a read-only exchange file"
echo "$rounds rounds of $instances concurrent mode-2 runs $how on $on:"
echo "  the drawing's reply:                       $drawing"
echo "  the reply of a run started after a reply:   $late"
echo "  no exchange file afterwards:               $missing"
echo "  any other bytes in the exchange file:      $other"
echo "  snapshot missing or different:             $snapshot"
echo "  temporary file left behind:                $leftover"
