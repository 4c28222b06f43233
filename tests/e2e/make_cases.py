#!/usr/bin/env python3
"""Writes the input and expected files of the end-to-end cases under tests/e2e/cases.

Every value below is written out by hand as the text the files hold; this script only adds the
fixed layout (3243-line settings file, 379-line snapshot), the byte order marks and the CR LF
line ends. Run it once after changing a case and commit the generated files.
"""
import os
import re
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
BOM = b"\xef\xbb\xbf"


def text_bytes(lines, mark=False, codec="utf-8"):
    data = "".join(line + "\r\n" for line in lines).encode(codec)
    return (BOM + data) if mark else data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# A row: (Flg, Kankaku, MaruR, GyakuR, Zusun, Col, Ltp, Wid), each as the text of its line.
EMPTY_ROW = ("0", "0", "0", "0", "0", "0", "0", "-1")


def block(comment="", rows=None):
    """The 81-line block of one table: comment, then the ten rows field by field."""
    rows = dict(rows or {})
    full = [rows.get(r, EMPTY_ROW) for r in range(1, 11)]
    lines = [comment]
    for k in range(8):
        lines += [full[r][k] for r in range(10)]
    assert len(lines) == 81
    return lines


# The marker line of the block of added settings after the fixed lines; then the start and
# the end cap of each table ("0" none, "1" line, "2" arc); from version 2 on, then three lines
# per table: the corner mode ("0" each row's radii, "1" concentric), the centre-line radius and
# the fill ("0" none, "1".."9" a line colour, "rgb:RRGGBB").
ADDED_BLOCK_MARKER_V1 = "[multiline extension 1]"
ADDED_BLOCK_MARKER = "[multiline extension 2]"
NO_CORNERS = ("0", "0", "0")


def settings(fmx="50", fmy="50", linn="1", tables=None, caps=None, corners=None):
    """A whole settings file: 3 header lines and 40 blocks, UTF-8 with mark; with caps (table
    number: (start, end)) alone the block of version 1 follows with the caps of all 40 tables;
    with corners (table number: (mode, radius, fill)) the block of version 2 with both."""
    tables = tables or {}
    caps = caps or {}
    lines = [fmx, fmy, linn]
    for t in range(1, 41):
        lines += block(*tables.get(t, ("", {})))
    assert len(lines) == 3243
    if caps or corners:
        lines.append(ADDED_BLOCK_MARKER if corners else ADDED_BLOCK_MARKER_V1)
        for t in range(1, 41):
            lines += list(caps.get(t, ("0", "0")))
        assert len(lines) == 3243 + 81
    if corners:
        for t in range(1, 41):
            lines += list(corners.get(t, NO_CORNERS))
        assert len(lines) == 3243 + 201
    return text_bytes(lines, mark=True)


def snapshot(linn, comment, rows, points, caps=None, corners=None):
    """A repeat snapshot as this build writes it: table number, block, points 1..99 (flg, x, y),
    UTF-8 with mark; with caps (start, end) or corners (mode, radius, fill) the block of added
    settings follows with the table's values."""
    lines = [linn] + block(comment, rows)
    for p in range(1, 100):
        lines += list(points.get(p, ("0", "0", "0")))
    assert len(lines) == 379
    if caps or corners:
        lines += [ADDED_BLOCK_MARKER] + list(caps or ("0", "0")) + list(corners or NO_CORNERS)
    return text_bytes(lines, mark=True)


def fmt(v):
    return ("%r" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def check_offset_geometry(points, rows, reply, tol=1e-9):
    """Checks a drawn reply against the rules of the construction, independently of the program:
    per row, segment i is parallel to base segment i at the row's interval (left positive), and
    the arc after it has the corner's radius (the first corner's and those turning the same way
    take the rounding radius), starts or ends where the line ends and where the next one starts,
    and keeps its centre at that radius from both lines."""
    import math
    body = [l for l in reply if not re.match(r"^(lg|ly|lc|lt|lw)", l)]
    turns = []
    for i in range(1, len(points) - 1):
        (ax, ay), (bx, by), (cx, cy) = points[i - 1], points[i], points[i + 1]
        turns.append((bx - ax) * (cy - by) - (by - ay) * (cx - bx) < 0)  # right turn
    per_row = 2 * (len(points) - 1) - 1
    assert len(body) == per_row * len(rows), (len(body), per_row)
    for j, (k, r1, r2) in enumerate(rows):
        part = body[j * per_row:(j + 1) * per_row]
        segs = [list(map(float, part[2 * i].split())) for i in range(len(points) - 1)]
        arcs = [list(map(float, part[2 * i + 1].split()[1:])) for i in range(len(points) - 2)]
        for i, (x1, y1, x2, y2) in enumerate(segs):
            (px, py), (qx, qy) = points[i], points[i + 1]
            ln = math.hypot(qx - px, qy - py)
            for x, y in ((x1, y1), (x2, y2)):
                dist = ((qx - px) * (y - py) - (qy - py) * (x - px)) / ln
                assert abs(dist - k) < tol, (j, i, dist, k)
        for i, (cx, cy, r, sa, ea, h, ka) in enumerate(arcs):
            want = r1 if i == 0 or turns[i] == turns[0] else r2
            assert r == want and h == 1 and ka == 0, (j, i, r, want)
            ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
                    for a in (sa, ea)]
            line_end = tuple(segs[i][2:])
            next_start = tuple(segs[i + 1][:2])
            got = sorted(ends)
            need = sorted([line_end, next_start])
            for (gx, gy), (nx, ny) in zip(got, need):
                assert abs(gx - nx) < 1e-6 and abs(gy - ny) < 1e-6, (j, i, got, need)
            sweep = (ea - sa) % 360
            assert 0 < sweep < 180, (j, i, sweep)
            for (x1, y1, x2, y2) in (segs[i], segs[i + 1]):
                ln = math.hypot(x2 - x1, y2 - y1)
                dist = abs((x2 - x1) * (cy - y1) - (y2 - y1) * (cx - x1)) / ln
                assert abs(dist - r) < 1e-6, (j, i, dist, r)


def case(name, step=None):
    d = os.path.join(CASES, name)
    return os.path.join(d, step) if step else d


HS1 = "hs" + " 1" * 16


def main():
    if os.path.isdir(CASES):
        shutil.rmtree(CASES)

    # ---- mode 1: only indicated points 1 and 2 are used, from the current table 3 ----
    d = case("mode1_five_points")
    write(os.path.join(d, "args"), b"1\n")
    write(os.path.join(d, "multiline.dat"), settings(linn="3", tables={
        1: ("not this one", {1: ("1", "50", "0", "0", "0", "0", "0", "-1")}),
        3: ("two lines", {
            1: ("1", "10", "5", "5", "0", "0", "0", "-1"),
            2: ("1", "-5", "0", "0", "0", "12", "10", "1"),
            3: ("0", "99", "0", "0", "0", "4", "4", "4"),
        }),
    }))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "hzs 420 297", "lg0", "ly1", "lc3", "lt1", "lw0",
        "hp1 10 20", "hp2 110 20", "hp3 110 120", "hp4 10 120", "hp5 60 70",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly1",
        "lc3", "lt1", "lw0", "10 30 110 30",
        "lc103", "lt11", "lw1", "10 15 110 15",
    ]))
    shutil.copyfile(os.path.join(d, "multiline.dat"), os.path.join(d, "expect", "multiline.dat"))
    write(os.path.join(d, "absent"), b"multiline.pre\n")

    # ---- mode 2: an L-shaped path with one rounded corner ----
    d = case("mode2_l_shape")
    write(os.path.join(d, "args"), b"2\n")
    l_row = ("1", "10", "20", "0", "0", "0", "0", "-1")
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("L字 テスト", {1: l_row})}))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "hzs 420 297", "lg2 1", "lyA 2", "lc2", "lt1",
        "hp1 0 0", "hp2 100 0", "hp3 100 100",
        "0 0 50 50", "ci 0 0 5",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg2", "lyA", "lc2", "lt1",
        "0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100",
    ]))
    write(os.path.join(d, "expect", "multiline.pre"), snapshot("1", "L字 テスト", {1: l_row}, {
        1: ("1", "0", "0"), 2: ("1", "100", "0"), 3: ("1", "100", "100"),
    }))

    # ---- mode 2: a closed square, two rows, the second in drawing-size millimetres ----
    d = case("mode2_closed_square")
    write(os.path.join(d, "args"), b"2\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("square", {
        1: ("1", "10", "0", "5", "0", "0", "0", "-1"),
        2: ("1", "2", "0", "0", "1", "5", "0", "-1"),
    })}))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "hs 1 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "lg1", "ly0", "lc7", "lt2",
        "hp1 0 0", "hp2 100 0", "hp3 100 100", "hp4 0 100", "hp5 0 0",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg1", "ly0",
        "lc7", "lt2",
        "10 10 90 10", "90 10 90 90", "90 90 10 90", "10 90 10 10",
        "lc5",
        "20 20 80 20", "80 20 80 80", "80 80 20 80", "20 80 20 20",
    ]))

    # ---- mode 2, then mode 4 with another exchange file and another settings file ----
    d = case("mode2_then_mode4")
    # Drawing-size lengths: each run scales them by its own exchange file's current group.
    row4 = ("1", "10", "20", "0", "1", "0", "0", "-1")
    pre = snapshot("4", "四", {1: row4}, {
        1: ("1", "10", "20"), 2: ("1", "110", "20"), 3: ("1", "110", "220"),
    })
    s1 = os.path.join(d, "step1")
    write(os.path.join(s1, "args"), b"2\n")
    write(os.path.join(s1, "multiline.dat"), settings(linn="4", tables={
        1: ("one", {1: ("1", "77", "0", "0", "0", "0", "0", "-1")}),
        4: ("四", {1: row4}),
    }))
    write(os.path.join(s1, "JWC_TEMP.TXT"), text_bytes([
        "hs 2 1 2 2 2 2 2 2 2 2 2 2 2 2 2 2", "lg1", "ly2", "lc4", "lt2",
        "hp1 10 20", "hp2 110 20", "hp3 110 220",
    ]))
    write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg1", "ly2", "lc4", "lt2",
        "10 30 80 30", "ci 80 50 20 270 0 1 0", "100 50 100 220",
    ]))
    write(os.path.join(s1, "expect", "multiline.pre"), pre)
    s2 = os.path.join(d, "step2")
    write(os.path.join(s2, "args"), b"4\n")
    write(os.path.join(s2, "multiline.dat"), settings(linn="1", tables={
        1: ("one", {1: ("1", "77", "0", "0", "0", "0", "0", "-1")}),
        4: ("四 changed", {1: ("1", "50", "0", "0", "0", "3", "3", "-1")}),
    }))
    write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes([
        "hs 1 1 1 0.5 1 1 1 1 1 1 1 1 1 1 1 1", "lg3", "ly0", "lc6", "lt1",
        "hp1 0 0", "hp2 5 5", "hp3 7 0", "hp4 9 9", "hp5 1 1",
    ]))
    # The snapshot's table and points at half the scale: interval 5, radius 10.
    write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg3", "ly0", "lc6", "lt1",
        "10 25 95 25", "ci 95 35 10 270 0 1 0", "105 35 105 220",
    ]))
    write(os.path.join(s2, "expect", "multiline.pre"), pre)

    # ---- a read-only snapshot is replaced by the next mode-2 run, and mode 4 repeats that ----
    d = case("readonly_snapshot")
    row = ("1", "10", "0", "0", "0", "0", "0", "-1")
    head = ["lg0", "ly0", "lc1", "lt1"]
    s1 = os.path.join(d, "step1")
    write(os.path.join(s1, "args"), b"2\n")
    write(os.path.join(s1, "multiline.dat"), settings(tables={1: ("", {1: row})}))
    write(os.path.join(s1, "JWC_TEMP.TXT"), text_bytes(head + ["hp1 0 0", "hp2 100 0"]))
    write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes(head + ["0 10 100 10"]))
    write(os.path.join(s1, "expect", "multiline.pre"), snapshot("1", "", {1: row}, {
        1: ("1", "0", "0"), 2: ("1", "100", "0"),
    }))
    s2 = os.path.join(d, "step2")
    write(os.path.join(s2, "readonly_files"), b"multiline.pre\n")
    write(os.path.join(s2, "args"), b"2\n")
    write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes(head + ["hp1 0 0", "hp2 0 50"]))
    drawn = head + ["-10 0 -10 50"]
    write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes(drawn))
    pre2 = snapshot("1", "", {1: row}, {1: ("1", "0", "0"), 2: ("1", "0", "50")})
    write(os.path.join(s2, "expect", "multiline.pre"), pre2)
    s3 = os.path.join(d, "step3")
    write(os.path.join(s3, "args"), b"4\n")
    write(os.path.join(s3, "JWC_TEMP.TXT"), text_bytes(head + ["hp1 5 5", "hp2 6 6"]))
    write(os.path.join(s3, "expect", "JWC_TEMP.TXT"), text_bytes(drawn))
    write(os.path.join(s3, "expect", "multiline.pre"), pre2)

    # ---- mode 4 without a snapshot: layer group and layer only ----
    d = case("mode4_without_snapshot")
    write(os.path.join(d, "args"), b"4\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={
        1: ("", {1: ("1", "10", "0", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lgF 1", "ly3 1", "lc2", "lt1", "lw1", "hp1 0 0", "hp2 100 0",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes(["lgF", "ly3"]))
    write(os.path.join(d, "absent"), b"multiline.pre\n")

    # ---- no settings file: nothing is drawn; the snapshot holds the empty table 1 ----
    d = case("missing_settings")
    write(os.path.join(d, "args"), b"2\n")
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "lw0", "hp1 5 5", "hp2 15 5",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes(["lg0", "ly0"]))
    write(os.path.join(d, "expect", "multiline.pre"), snapshot("1", "", {}, {
        1: ("1", "5", "5"), 2: ("1", "15", "5"),
    }))
    write(os.path.join(d, "absent"), b"multiline.dat\n")
    # The run tells why it drew nothing and where the tables are set up.
    write(os.path.join(d, "notice"), "multiline: 線テーブル 1 には描く行がない\n"
          "multiline-0.bat で設定画面を開き\n".encode("utf-8"))

    # ---- only the first argument counts ----
    d = case("args_2_x")
    write(os.path.join(d, "args"), b"2\nx\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={
        1: ("", {1: ("1", "10", "0", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "hp1 10 20", "hp2 110 20", "hp3 110 120",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "10 30 100 30", "100 30 100 120",
    ]))

    # ---- mode 2 without an exchange file keeps the snapshot of the last run with a path ----
    d = case("no_exchange_file")
    s1 = os.path.join(d, "step1")
    write(os.path.join(s1, "args"), b"2\n")
    t2 = ("外周", {3: ("0", "1.5", "2", "3", "1", "4", "5", "6")})
    write(os.path.join(s1, "multiline.dat"), settings(linn="2", tables={2: t2}))
    write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes(["lg0", "ly0"]))
    # Nothing to draw along: no snapshot is written.
    write(os.path.join(s1, "absent"), b"multiline.pre\n")
    s2 = os.path.join(d, "step2")
    write(os.path.join(s2, "args"), b"2\n")
    t5 = ("", {2: ("1", "3", "0", "0", "0", "0", "0", "-1")})
    write(os.path.join(s2, "multiline.dat"), settings(linn="5", tables={5: t5}))
    write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes(["hp1 10 20", "hp2 110 20"]))
    drawn = ["lg0", "ly0", "lc1", "lt1", "10 23 110 23"]
    write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes(drawn))
    pre5 = snapshot("5", t5[0], t5[1], {1: ("1", "10", "20"), 2: ("1", "110", "20")})
    write(os.path.join(s2, "expect", "multiline.pre"), pre5)
    s3 = os.path.join(d, "step3")
    write(os.path.join(s3, "args"), b"2\n")
    write(os.path.join(s3, "remove"), b"JWC_TEMP.TXT\n")
    write(os.path.join(s3, "multiline.dat"), settings(linn="2", tables={2: t2}))
    write(os.path.join(s3, "expect", "JWC_TEMP.TXT"), text_bytes(["lg0", "ly0"]))
    write(os.path.join(s3, "expect", "multiline.pre"), pre5)
    # The repeat draws the path of step 2 again.
    s4 = os.path.join(d, "step4")
    write(os.path.join(s4, "args"), b"4\n")
    write(os.path.join(s4, "remove"), b"JWC_TEMP.TXT\n")
    write(os.path.join(s4, "expect", "JWC_TEMP.TXT"), text_bytes(drawn))
    write(os.path.join(s4, "expect", "multiline.pre"), pre5)

    # ---- a UTF-8 exchange file gets a UTF-8 reply ----
    d = case("utf8_reply")
    write(os.path.join(d, "args"), b"1\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={
        1: ("", {1: ("1", "10", "0", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg0", "lgn 一階", "ly0", "lyn 通り芯", "lc1", "lt1", "lw2",
        "hp1 10 20", "hp2 110 20",
    ], mark=True))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "lw2", "10 30 110 30",
    ], mark=True))

    # ---- an exchange file in code page 932 gets a reply without mark ----
    d = case("ansi_reply")
    write(os.path.join(d, "args"), b"1\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={
        1: ("", {1: ("1", "10", "0", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg4", "lgn 表示 二階", "ly0", "lyn 壁・表", "lc1", "lt1",
        "hp1 10 20", "hp2 110 20",
    ], codec="cp932"))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg4", "ly0", "lc1", "lt1", "10 30 110 30",
    ]))

    # ---- the tool's folder has a Japanese name with a blank ----
    d = case("japanese_folder")
    write(os.path.join(d, "folder"), "図面 テスト\n".encode("utf-8"))
    write(os.path.join(d, "args"), b"2\n")
    jrow = ("1", "10", "0", "0", "0", "0", "0", "-1")
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("図面", {1: jrow})}))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "hp1 10 20", "hp2 110 20",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly0", "lc1", "lt1", "10 30 110 30",
    ]))
    write(os.path.join(d, "expect", "multiline.pre"), snapshot("1", "図面", {1: jrow}, {
        1: ("1", "10", "20"), 2: ("1", "110", "20"),
    }))

    # ---- arguments that are not exactly "1", "2", "3", "3r" or "4" (the mode is case-sensitive):
    # the settings window ----
    d = case("settings_window")
    for step, arg in (("step1", b"01\n"), ("step2", b" 1\n"), ("step3", b"1 \n"),
                      ("step4", b"3R\n")):
        s = os.path.join(d, step)
        write(os.path.join(s, "args"), arg)
        write(os.path.join(s, "window"), b"")
        write(os.path.join(s, "absent"), b"multiline.pre\nmultiline.dat\n")
        if step == "step2":
            # The exchange file is left exactly as the host wrote it.
            exch = text_bytes(["lg0", "ly0", "hp1 10 20", "hp2 110 20"])
            write(os.path.join(s, "JWC_TEMP.TXT"), exch)
            write(os.path.join(s, "expect", "JWC_TEMP.TXT"), exch)
        elif step == "step1":
            with open(os.path.join(s, "absent"), "ab") as f:
                f.write(b"JWC_TEMP.TXT\n")
    # Later steps run in the same folder: remove step 2's exchange file before step 3.
    write(os.path.join(d, "step3", "remove"), b"JWC_TEMP.TXT\n")
    for step in ("step3", "step4"):
        with open(os.path.join(d, step, "absent"), "ab") as f:
            f.write(b"JWC_TEMP.TXT\n")

    # ---- the reply begins with the first "lg" and "ly" lines of the exchange file ----
    layer_input = [
        "hk 0", HS1, "lgA 2", "lgnA 道路", "ly3 1", "lyn3 縁石", "lg2", "ly7", "lc3",
        "0 0 100 0", "hp1 0 0", "hp2 100 0",
    ]
    for name, mark, codec in (("layer_reply_utf8", True, "utf-8"),
                              ("layer_reply_ansi", False, "cp932")):
        d = case(name)
        write(os.path.join(d, "args"), b"2\n")
        write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes(layer_input, mark=mark, codec=codec))
        write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes(["lgA", "ly3"], mark=mark))

    # ---- a path at odd angles: the same digits on every platform ----
    # The expected reply below was taken from a run and then checked line by line by
    # check_offset_geometry(): every line lies at its row's interval from its base segment,
    # every arc has the corner's radius, touches both neighbouring lines at their ends and
    # turns the right way. Linux and Windows must write it byte for byte.
    d = case("mode2_odd_angles")
    write(os.path.join(d, "args"), b"2\n")
    odd_rows = {
        1: ("1", "7.5", "4", "9", "0", "2", "0", "-1"),
        2: ("1", "-3.25", "2.5", "1", "0", "3", "2", "-1"),
        3: ("1", "12", "30", "0.5", "1", "0", "0", "-1"),
    }
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("斜め", odd_rows)}))
    odd_points = [(0, 0), (37.5, 12.25), (80.125, -20.5), (130, 45.75), (95.5, 90), (20, 60.5)]
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes(
        ["hk 0", "hs 1 1 1 0.5" + " 1" * 12, "lg3", "ly0", "lc1", "lt1"] +
        ["hp%d %s %s" % (i + 1, fmt(x), fmt(y)) for i, (x, y) in enumerate(odd_points)]))
    odd_reply = [
        "lg3",
        "ly0",
        "lc2",
        "lt1",
        "-2.32888985629042 7.12925466211354 36.9262172209969 19.9525896406941",
        "ci 38.1682918110184 16.1503204875668 4 52.4639023839725 108.090489368692 1 0",
        "40.6053363646838 19.3221990860397 71.4813589673728 -4.40072737115829",
        "ci 76.9647092131198 2.73599947540558 9 232.463902383972 323.026462226891 1 0",
        "84.1549295874496 -2.67701548564645 116.404897225504 40.16128739197",
        "ci 109.214676851174 45.574302353022 9 323.026462226891 37.942153350119 1 0",
        "116.312364244904 51.1080925244045 97.1472999317526 75.6893706651859",
        "ci 90.0496125380228 70.1555804938034 9 37.9421533501189 111.342003001237 1 0",
        "86.7742052155091 78.5384026243048 22.7295061020948 53.5143148912489",
        "lc3",
        "lt2",
        "1.00918560439252 -3.08934368691587 35.625795405992 8.21874884827329",
        "ci 36.4020920247554 5.84233062756878 2.5 52.4639023839725 108.090489368692 1 0",
        "37.9252448707963 7.82475475161429 79.9466876052491 -24.4615150326281",
        "ci 80.5559487436655 -23.6685453830099 1 232.463902383972 323.026462226891 1 0",
        "81.354862118591 -24.2699914897934 133.633275622493 45.1725126632589",
        "ci 132.834362247567 45.7739587700424 1 323.026462226891 37.9421533501191 1 0",
        "133.622994180204 46.3888243446405 97.0318665865426 93.3209227799885",
        "ci 96.243234653906 92.7060572053904 1 37.9421533501191 111.342003001237 1 0",
        "95.87930050696 93.6374818865572 18.8172140224256 63.5271302137922",
        "lc1",
        "lt1",
        "-1.86311188503234 5.70340372969083 31.1237556305146 16.4791137847695",
        "ci 35.7815353430955 2.22060446054243 15 52.4639023839725 108.090489368692 1 0",
        "44.9204524193406 14.1151492048155 78.7756048718807 -11.8967274595994",
        "ci 78.9279201564848 -11.6984850471949 0.25 232.463902383972 323.026462226891 1 0",
        "79.1276485002162 -11.8488465738907 122.326499878267 45.5330863342973",
        "ci 122.126771534536 45.6834478609932 0.25 323.026462226891 37.9421533501197 1 0",
        "122.323929517695 45.8371642546427 93.6326172778648 82.6368908231205",
        "ci 93.4354592947057 82.483174429471 0.25 37.9421533501197 111.342003001236 1 0",
        "93.3444757579691 82.7160305997627 22.1836048816758 54.9114519129991"
    ]
    # (interval, rounding radius, reverse radius) of each row, the third at layer group 3's
    # scale 0.5.
    check_offset_geometry(odd_points, [(7.5, 4, 9), (-3.25, 2.5, 1), (6, 15, 0.25)], odd_reply)
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes(odd_reply))

    # ---- drawing-size coordinates ("bz"): every reply says so in its first line ----
    # Mode 1, then mode 2, then mode 4 from the snapshot of mode 2, each exchange file with "bz";
    # the reply repeats it before the layer group and layer commands.
    bz_row = ("1", "10", "20", "0", "0", "0", "0", "-1")
    bz_settings = settings(tables={1: ("図寸", {1: bz_row})})
    for name, mark, codec in (("drawing_size_utf8", True, "utf-8"),
                              ("drawing_size_ansi", False, "cp932")):
        d = case(name)
        s1 = os.path.join(d, "step1")
        write(os.path.join(s1, "args"), b"1\n")
        write(os.path.join(s1, "multiline.dat"), bz_settings)
        write(os.path.join(s1, "JWC_TEMP.TXT"), text_bytes([
            "hk 0", HS1, "bz", "lg0", "lgn0 一階", "ly0", "lyn0 通り芯", "lc1", "lt1",
            "hp1 10 20", "hp2 110 20",
        ], mark=mark, codec=codec))
        write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes([
            "bz", "lg0", "ly0", "lc1", "lt1", "10 30 110 30",
        ], mark=mark))
        s2 = os.path.join(d, "step2")
        write(os.path.join(s2, "args"), b"2\n")
        write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes([
            "hk 0", HS1, "lg2 1", "lyA 2", "lynA 壁", "bz", "lc2", "lt1",
            "hp1 0 0", "hp2 100 0", "hp3 100 100",
        ], mark=mark, codec=codec))
        write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes([
            "bz", "lg2", "lyA", "lc2", "lt1",
            "0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100",
        ], mark=mark))
        bz_pre = snapshot("1", "図寸", {1: bz_row}, {
            1: ("1", "0", "0"), 2: ("1", "100", "0"), 3: ("1", "100", "100"),
        })
        write(os.path.join(s2, "expect", "multiline.pre"), bz_pre)
        s3 = os.path.join(d, "step3")
        write(os.path.join(s3, "args"), b"4\n")
        write(os.path.join(s3, "JWC_TEMP.TXT"), text_bytes([
            "bz", "lg1", "lgn1 二階", "ly3", "lc4", "lt2", "hp1 5 5", "hp2 7 7",
        ], mark=mark, codec=codec))
        write(os.path.join(s3, "expect", "JWC_TEMP.TXT"), text_bytes([
            "bz", "lg1", "ly3", "lc4", "lt2",
            "0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100",
        ], mark=mark))
        write(os.path.join(s3, "expect", "multiline.pre"), bz_pre)

    # ---- end caps: mode 2 with a table whose start is closed by a line and its end by an arc,
    # then mode 4 repeating it byte for byte from the snapshot ----
    # The caps follow the rows, in the colour and line type of the row farthest from the path
    # (row 1, interval 10, on the left of row 2 at -10): the line from its start (0, 10) to the start of row 2 (0, -10)
    # through row 3's (0, 0); the half circle on the ends (90, 100) and (110, 100), centre
    # (100, 100), counterclockwise from 0 to 180 degrees, bulging beyond the path's end.
    d = case("mode2_caps_then_mode4")
    cap_rows = {
        1: ("1", "10", "20", "0", "0", "2", "0", "-1"),
        2: ("1", "-10", "20", "0", "0", "3", "0", "-1"),
        3: ("1", "0", "0", "0", "0", "5", "2", "-1"),
    }
    cap_points = {1: ("1", "0", "0"), 2: ("1", "100", "0"), 3: ("1", "100", "100")}
    cap_reply = [
        "lg1", "ly2",
        "lc2", "lt1", "0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100",
        "lc3", "0 -10 90 -10", "ci 90 10 20 270 0 1 0", "110 10 110 100",
        "lc5", "lt2", "0 0 100 0", "100 0 100 100",
        "lc2", "lt1", "0 10 0 -10", "ci 100 100 10 0 180 1 0",
    ]
    # Rows 1 and 2 (row 3's sharp corner writes no arc).
    check_offset_geometry([(0, 0), (100, 0), (100, 100)], [(10, 20, 0), (-10, 20, 0)],
                          cap_reply[:11])
    cap_pre = snapshot("2", "端部", cap_rows, cap_points, caps=("1", "2"))
    s1 = os.path.join(d, "step1")
    write(os.path.join(s1, "args"), b"2\n")
    write(os.path.join(s1, "multiline.dat"), settings(
        linn="2", tables={2: ("端部", cap_rows)}, caps={2: ("1", "2"), 5: ("2", "2")}))
    write(os.path.join(s1, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "lg1", "ly2", "lc4", "lt1",
        "hp1 0 0", "hp2 100 0", "hp3 100 100",
    ]))
    write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes(cap_reply))
    write(os.path.join(s1, "expect", "multiline.pre"), cap_pre)
    # Mode 4 with other points and a settings file whose table 2 has other rows and no caps:
    # the snapshot's table, caps and points draw the same reply again.
    s2 = os.path.join(d, "step2")
    write(os.path.join(s2, "args"), b"4\n")
    write(os.path.join(s2, "multiline.dat"), settings(linn="1", tables={
        2: ("端部 changed", {1: ("1", "50", "0", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "lg1", "ly2", "lc4", "lt1", "hp1 5 5", "hp2 7 7",
    ]))
    write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes(cap_reply))
    write(os.path.join(s2, "expect", "multiline.pre"), cap_pre)

    # ---- fill and concentric corners: mode 2 with a wall 150 wide (rows at 75, -75 and a
    # dashed centre line), concentric about a centre-line radius of 200, filled in RGB
    # C0C0C0, an arc cap at the start and a line cap at the end; then mode 4 repeating it byte
    # for byte from the snapshot ----
    # The fill comes first, in colour 10 with 192 + 256 x 192 + 65536 x 192: the start cap's
    # half circle as a sector (centre (0, 0), radius 75, from 90 degrees over 180), a
    # quadrilateral per straight part between the outer rows, and a ring sector between their
    # arcs at each corner (centres (800, 200) and (1200, 800), radii 275 outside, 125 inside:
    # 200 + 75 and 200 - 75 at the left turn, mirrored at the right turn). Then the rows, every
    # row's arc about the same centre, and the caps (the line cap adds no fill).
    d = case("mode2_fill_concentric_then_mode4")
    fill_rows = {
        1: ("1", "75", "0", "0", "0", "2", "0", "-1"),
        2: ("1", "-75", "0", "0", "0", "2", "0", "-1"),
        3: ("1", "0", "0", "0", "0", "5", "2", "-1"),
    }
    fill_points = {1: ("1", "0", "0"), 2: ("1", "1000", "0"), 3: ("1", "1000", "1000"),
                   4: ("1", "2000", "1000")}
    a90 = "90.0000000000001"
    fill_reply = [
        "lg1", "ly2",
        "lc10 12632256",
        "sc 0 0 75 1 0 %s 180 0" % a90,
        "sl 0 75 800 75 800 -75 0 -75",
        "so 800 200 275 1 0 270 %s 125" % a90,
        "sl 925 200 925 800 1075 800 1075 200",
        "so 1200 800 275 1 0 %s %s 125" % (a90, a90),
        "sl 1200 1075 2000 1075 2000 925 1200 925",
        "lc2", "lt1",
        "0 75 800 75", "ci 800 200 125 270 0 1 0", "925 200 925 800",
        "ci 1200 800 275 %s 180 1 0" % a90, "1200 1075 2000 1075",
        "0 -75 800 -75", "ci 800 200 275 270 0 1 0", "1075 200 1075 800",
        "ci 1200 800 125 %s 180 1 0" % a90, "1200 925 2000 925",
        "lc5", "lt2",
        "0 0 800 0", "ci 800 200 200 270 0 1 0", "1000 200 1000 800",
        "ci 1200 800 200 %s 180 1 0" % a90, "1200 1000 2000 1000",
        "lc2", "lt1",
        "ci 0 0 75 %s 270 1 0" % a90, "2000 1075 2000 925",
    ]
    fill_corners = ("1", "200", "rgb:C0C0C0")
    fill_pre = snapshot("3", "壁 塗り", fill_rows, fill_points, caps=("2", "1"),
                        corners=fill_corners)
    s1 = os.path.join(d, "step1")
    write(os.path.join(s1, "args"), b"2\n")
    write(os.path.join(s1, "multiline.dat"), settings(
        linn="3", tables={3: ("壁 塗り", fill_rows)}, caps={3: ("2", "1")},
        corners={3: fill_corners, 7: ("0", "0", "4")}))
    write(os.path.join(s1, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "lg1", "ly2", "lc4", "lt1",
        "hp1 0 0", "hp2 1000 0", "hp3 1000 1000", "hp4 2000 1000",
    ]))
    write(os.path.join(s1, "expect", "JWC_TEMP.TXT"), text_bytes(fill_reply))
    write(os.path.join(s1, "expect", "multiline.pre"), fill_pre)
    # Mode 4 with other points and a settings file whose table 3 has no fill and its own radii:
    # the snapshot's table, fill, corners, caps and points draw the same reply again.
    s2 = os.path.join(d, "step2")
    write(os.path.join(s2, "args"), b"4\n")
    write(os.path.join(s2, "multiline.dat"), settings(linn="3", tables={
        3: ("壁 changed", {1: ("1", "50", "10", "0", "0", "0", "0", "-1")}),
    }))
    write(os.path.join(s2, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "lg1", "ly2", "lc4", "lt1", "hp1 5 5", "hp2 7 7",
    ]))
    write(os.path.join(s2, "expect", "JWC_TEMP.TXT"), text_bytes(fill_reply))
    write(os.path.join(s2, "expect", "multiline.pre"), fill_pre)

    # ---- a folder in which files may be changed but not created ----
    # The reply and the snapshot cannot go through temporary files: both are written in place,
    # and no temporary file is left.
    d = case("readonly_folder")
    write(os.path.join(d, "readonly"), b"")
    write(os.path.join(d, "args"), b"2\n")
    ro_row = ("1", "10", "20", "0", "0", "0", "0", "-1")
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("", {1: ro_row})}))
    write(os.path.join(d, "multiline.pre"), snapshot("7", "前回", {}, {1: ("1", "1", "1")}))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "lg2", "lyA", "lc2", "lt1", "hp1 0 0", "hp2 100 0", "hp3 100 100",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg2", "lyA", "lc2", "lt1",
        "0 10 70 10", "ci 70 30 20 270 0 1 0", "90 30 90 100",
    ]))
    write(os.path.join(d, "expect", "multiline.pre"), snapshot("1", "", {1: ro_row}, {
        1: ("1", "0", "0"), 2: ("1", "100", "0"), 3: ("1", "100", "100"),
    }))
    write(os.path.join(d, "absent"), b"JWC_TEMP.TXT.tmp\nmultiline.pre.tmp\n")

    # ---- mode 3: along the selected lines and arcs (a range selection as the host writes it:
    # the entities with their layer and attributes; the host has erased them from the drawing).
    # A line, a tangent arc, a polyline of two segments turning right; a text and a solid that
    # are no path elements. Everything selected comes back first, unchanged, the polyline last in
    # its own block; then the road table on the current layer: its lines follow the arc
    # concentrically (45, 50, 55), the right turn takes the rounding radius 10 (the first
    # corner) where it is not 0, and the caps close the ends: a line at the start, a half circle
    # at the end. ----
    road = {2: ("road", {
        1: ("1", "5", "10", "20", "0", "2", "1", "-1"),
        2: ("1", "0", "0", "0", "0", "6", "5", "-1"),
        3: ("1", "-5", "10", "20", "0", "2", "1", "-1"),
    })}
    selection = [
        "hk 0", HS1, "hzs 420 297", "lg0", "ly1", "lc3", "lt1",
        "ly5", "lc2", "lt1", "0 0 100 0", "ci 100 50 50 270 0 1 0",
        "lc4", "lt2", "pl", "150 50 150 150", "150 150 250 150", "#",
        "lc5", "ch 10 10 2 0 \"道路\"", "sl 0 -20 10 -20 10 -30 0 -30",
    ]
    written_back = [
        "lg0", "ly5", "lc2", "lt1", "0 0 100 0", "ci 100 50 50 270 0 1 0",
        "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "ch 10 10 2 0 \"道路\"",
        "lc5", "sl 0 -20 10 -20 10 -30 0 -30",
        "lc4", "lt2", "pl", "150 50 150 150", "150 150 250 150", "#",
    ]
    for name, arg, drawn in [
        ("mode3_selection", b"3\n", [
            "ly1", "lc2", "lt1",
            "0 5 100 5", "ci 100 50 45 270 0 1 0", "145 50 145 145",
            "ci 155 145 10 90.0000000000001 180 1 0", "155 155 250 155",
            "lc6", "lt5",
            "0 0 100 0", "ci 100 50 50 270 0 1 0", "150 50 150 150", "150 150 250 150",
            "lc2", "lt1",
            "0 -5 100 -5", "ci 100 50 55 270 0 1 0", "155 50 155 135",
            "ci 165 135 10 90.0000000000001 180 1 0", "165 145 250 145",
            "0 5 0 -5", "ci 250 150 5 270 90.0000000000001 1 0",
        ]),
        # The same selection with every path reversed: the rows change sides and the caps ends.
        ("mode3r_selection", b"3r\n", [
            "ly1", "lc2", "lt1",
            "250 145 165 145", "ci 165 135 10 90.0000000000001 180 1 0", "155 135 155 50",
            "ci 100 50 55 270 0 1 0", "100 -5 0 -5",
            "lc6", "lt5",
            "250 150 150 150", "150 150 150 50", "ci 100 50 50 270 0 1 0", "100 0 0 0",
            "lc2", "lt1",
            "250 155 155 155", "ci 155 145 10 90.0000000000001 180 1 0", "145 145 145 50",
            "ci 100 50 45 270 0 1 0", "100 5 0 5",
            "250 145 250 155", "ci 0 0 5 90.0000000000001 270 1 0",
        ]),
    ]:
        d = case(name)
        write(os.path.join(d, "args"), arg)
        write(os.path.join(d, "multiline.dat"), settings(linn="2", tables=road, caps={2: ("1", "2")}))
        write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes(selection, codec="cp932"))
        write(os.path.join(d, "expect", "JWC_TEMP.TXT"),
              text_bytes(written_back + drawn, codec="cp932"))
        # Mode 3 neither reads nor writes the repeat snapshot.
        write(os.path.join(d, "absent"), b"multiline.pre\n")

    # ---- mode 3 with a concentric, filled table: a curb of two lines 5 either side of a
    # polyline turning left (both corner arcs about (80, 20), radii 20 -+ 5) into a tangent arc
    # (concentric 55 and 45); the fill first, in the RGB colour: quadrilaterals along the lines,
    # ring sectors along the corner and the arc, the end cap's half circle as a sector. ----
    d = case("mode3_fill_concentric")
    write(os.path.join(d, "args"), b"3\n")
    write(os.path.join(d, "multiline.dat"), settings(linn="3", tables={3: ("curb", {
        1: ("1", "5", "0", "0", "0", "2", "1", "-1"),
        2: ("1", "-5", "0", "0", "0", "2", "1", "-1"),
    })}, caps={3: ("1", "2")}, corners={3: ("1", "20", "rgb:C0C0C0")}))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes([
        "hk 0", HS1, "hzs 420 297", "lg0", "ly1", "lc3", "lt1",
        "ly2", "0 0 100 0", "100 0 100 100", "ci 150 100 50 90 180 1 0",
    ]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly2", "lc3", "lt1", "0 0 100 0", "100 0 100 100", "ci 150 100 50 90 180 1 0",
        "ly1",
        "lc10 12632256",
        "sl 0 5 80 5 80 -5 0 -5",
        "so 80 20 25 1 0 270 90.0000000000001 15",
        "sl 95 20 95 100 105 100 105 20",
        "so 150 100 55 1 0 90 90 45",
        "sc 150 150 5 1 0 270 180 0",
        "lc2",
        "0 5 80 5", "ci 80 20 15 270 0 1 0", "95 20 95 100", "ci 150 100 55 90 180 1 0",
        "0 -5 80 -5", "ci 80 20 25 270 0 1 0", "105 20 105 100", "ci 150 100 45 90 180 1 0",
        "0 5 0 -5", "ci 150 150 5 270 90 1 0",
    ]))
    write(os.path.join(d, "absent"), b"multiline.pre\n")

    # ---- mode 3 without a selection: the layer commands alone ----
    d = case("mode3_nothing_selected")
    write(os.path.join(d, "args"), b"3\n")
    write(os.path.join(d, "multiline.dat"), settings(linn="2", tables=road))
    write(os.path.join(d, "JWC_TEMP.TXT"), text_bytes(["hk 0", HS1, "hzs 420 297", "lg0", "ly1"]))
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes(["lg0", "ly1"]))
    write(os.path.join(d, "absent"), b"multiline.pre\n")

    # ---- mode 3 on a damaged file: the host marked it UTF-8, but one text holds a byte that is
    # no UTF-8 (FF) and a line holds a NUL. The bad byte costs its own character (U+FFFD), the
    # NUL itself alone; every selected entity comes back, a line of length 0 too, then the row
    # along the two lines. ----
    d = case("mode3_bad_byte")
    write(os.path.join(d, "args"), b"3\n")
    write(os.path.join(d, "multiline.dat"), settings(tables={1: ("", {
        1: ("1", "2", "0", "0", "0", "3", "1", "-1"),
    })}))
    write(os.path.join(d, "JWC_TEMP.TXT"),
          BOM + b"hk 0\nlg0\nly1\nly5\n0 0 10 0\n10 0 10 10\n"
          b"ch 1 1 1 0 \"\xff\"\n5 5\x00 5 5\n")
    write(os.path.join(d, "expect", "JWC_TEMP.TXT"), text_bytes([
        "lg0", "ly5", "lc1", "lt1", "0 0 10 0", "10 0 10 10",
        "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "ch 1 1 1 0 \"\ufffd\"", "5 5 5 5",
        "ly1", "lc3", "0 2 8 2", "8 2 8 10",
    ], mark=True))
    write(os.path.join(d, "absent"), b"multiline.pre\n")


if __name__ == "__main__":
    main()
