# Sourced by the whole-run and concurrent-run scripts: writes the files one mode-2 run of the
# timed program reads beside itself.
#
#   write_zigzag_fixture FOLDER STEM COMMENT
#
# FOLDER/STEM.dat: the settings file: window position, table 1 current, table 1 (with COMMENT)
# with ten flagged rows (intervals -45..45 in steps of 10, rounding radius 8, reverse radius 4),
# tables 2..40 empty. FOLDER/exchange.orig: environment, current attributes and 99 points
# zig-zagging 200 across and 150 up and down, so that the corners turn left and right in turn.

crlf() { printf '%s\r\n' "$@"; }

write_zigzag_fixture() {
    local folder=$1 stem=$2 comment=$3
    {
        printf '\xEF\xBB\xBF'
        crlf 50 50 1
        crlf "$comment"
        for r in $(seq 1 10); do crlf 1; done                      # Flg
        for r in $(seq 1 10); do crlf $((r * 10 - 55)); done       # Kankaku
        for r in $(seq 1 10); do crlf 8; done                      # MaruR
        for r in $(seq 1 10); do crlf 4; done                      # GyakuR
        for r in $(seq 1 10); do crlf 0; done                      # Zusun
        for r in $(seq 1 10); do crlf $(((r - 1) % 9 + 1)); done   # Col
        for r in $(seq 1 10); do crlf $(((r - 1) % 5 + 1)); done   # Ltp
        for r in $(seq 1 10); do crlf -1; done                     # Wid
        for t in $(seq 2 40); do
            crlf ""
            for i in $(seq 1 70); do crlf 0; done
            for i in $(seq 1 10); do crlf -1; done
        done
    } >"$folder/$stem.dat"
    local lines
    lines=$(tr -cd '\n' <"$folder/$stem.dat" | wc -c)
    [[ $lines -eq 3243 ]] || { echo "settings file has $lines lines" >&2; return 1; }
    {
        crlf "hk 0" "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1" "hzs 420 297"
        crlf "lg0 1" "ly0 1" "lc1" "lt1" "lw0"
        for p in $(seq 1 99); do crlf "hp$p $((p * 200)) $(((p % 2) * 150))"; done
    } >"$folder/exchange.orig"
}
