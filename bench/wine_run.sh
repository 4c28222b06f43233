#!/usr/bin/env bash
# Times the Windows program's mode-2 run under Wine beside a trivial Windows program with the
# same imports (bench/trivial_win32.cpp), both started the same way, with bench/whole_run.sh.
#
#   bench/wine_run.sh [path/to/multiline.exe] [hyperfine options...]
#
# Needs the windows preset built, mingw-w64, Wine and hyperfine. A wineserver is kept running
# for the whole measurement, so that neither program pays for starting it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$here/build/windows/multiline.exe}
[[ $# -gt 0 ]] && shift
[[ -f $exe ]] || { echo "no $exe: build the windows preset first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ml-wine-run.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# One imported function of every DLL the tool imports.
objdump=x86_64-w64-mingw32-objdump
$objdump -p "$exe" >"$work/headers.txt"
mapfile -t dlls < <(sed -n 's/^\s*DLL Name: \(.*\)$/\1/p' "$work/headers.txt")
{
    echo "extern \"C\" {"
    entries=()
    libs=()
    for dll in "${dlls[@]}"; do
        fn=$(awk -v d="$dll" '
            $0 ~ "DLL Name: " d "$" {on = 1; next}
            on && /DLL Name:/ {exit}
            on && NF >= 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ {print $3; exit}' \
            "$work/headers.txt")
        [[ -n $fn ]] || continue
        echo "void $fn();"
        entries+=("reinterpret_cast<const void*>(&$fn)")
        libs+=("-l$(basename "${dll,,}" .dll)")
    done
    echo "}"
    echo "const void* const kImports[] = {$(IFS=,; echo "${entries[*]}")};"
} >"$work/imports.inc"
x86_64-w64-mingw32-g++-posix -O2 -municode -mwindows -static -I"$work" \
    "$here/bench/trivial_win32.cpp" -o "$work/trivial.exe" "${libs[@]}" \
    -Wno-attribute-alias 2>"$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
echo "imports of the tool:    ${dlls[*]}"
echo "imports of the trivial: $($objdump -p "$work/trivial.exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"

export WINEPREFIX="${WINEPREFIX:-$here/build/wineprefix}"
"$here/scripts/wine-run" wineboot -i >/dev/null 2>&1 || true
wineserver -p 2>/dev/null || true
RUNNER="$here/scripts/wine-run" BASELINE="$work/trivial.exe" \
    bash "$here/bench/whole_run.sh" "$exe" "$@"
