#!/usr/bin/env bash
# Times a whole mode-4 run of the built program and takes its peak memory, with the repeat
# snapshot a mode-2 run wrote, and with snapshots of 100 MB of junk: random bytes, one line
# without a break, and the whole snapshot followed by junk lines. The reader reads only the
# lines a snapshot holds, so every run should cost what the normal one costs. The last row keeps
# the normal snapshot and puts 100 MB of junk lines after the settings file instead, which is
# read within a bound of 8 MB.
#
#   bench/junk_snapshot.sh path/to/multiline
#
# Needs hyperfine (time) and GNU time (/usr/bin/time, peak resident set).
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 path/to/multiline" >&2
    exit 2
fi
program=$(readlink -f "$1")
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-junk-pre.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=$(basename "$program")
cp "$program" "$work/$name"
stem=${name%.*}
. "$(dirname "${BASH_SOURCE[0]}")/zigzag_fixture.sh"
write_zigzag_fixture "$work" "$stem" "junk snapshot bench"
cd "$work"
cp exchange.orig JWC_TEMP.TXT
"./$name" 2
cp "$stem.pre" normal.pre
size=$((100 * 1024 * 1024))
head -c "$size" /dev/urandom >random.pre
head -c "$size" /dev/zero | tr '\0' 'x' >oneline.pre
{
    cat normal.pre
    yes '0.123456789' | head -c "$size" || true
} >tail.pre
cp "$stem.dat" normal.dat
{
    cat normal.dat
    yes 'junk line' | head -c "$size" || true
} >junk.dat

printf '| files | snapshot + settings size | max RSS (KB, least of 5) | mode-4 run (ms, mean) |\n'
printf '|---|---|---|---|\n'
for kind in normal random oneline tail settings; do
    pre=$kind dat=normal
    [[ $kind == settings ]] && pre=normal dat=junk
    cp "$pre.pre" "$stem.pre"
    cp "$dat.dat" "$stem.dat"
    rss=
    for _ in 1 2 3 4 5; do
        cp exchange.orig JWC_TEMP.TXT
        r=$(/usr/bin/time -f '%M' "./$name" 4 2>&1 >/dev/null | tail -1)
        [[ -z $rss || $r -lt $rss ]] && rss=$r
    done
    hyperfine --warmup 3 --runs 20 -N \
        --prepare "cp $work/exchange.orig $work/JWC_TEMP.TXT" \
        --export-json "$work/$kind.json" \
        "$work/$name 4" >/dev/null
    ms=$(python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000))' "$work/$kind.json")
    printf '| %s | %s bytes | %s | %s |\n' "$kind" \
        "$(stat -c %s "$stem.pre") + $(stat -c %s "$stem.dat")" "$rss" "$ms"
done
