#!/usr/bin/env python3
"""Clicked paths through the built program: does every reply stay near its path, run forward?

    python3 bench/hostile_paths.py [PROGRAM] [--count 1000] [--seed 17] [--keep DIR]

Runs PROGRAM (default build/native/multiline) in mode 2, once per random path, in a temporary
folder with a settings file whose table 1 draws up to ten rows (intervals of both signs, radii
up to 60, a reverse radius sometimes negative). The paths are what a drafter clicks, carelessly
or on purpose, mixed at random within one path of 3 to 40 points:

- U-turns straight back: exactly (a turn of 180 degrees) and near, 1e-9 to 0.005 rad off the
  reversal on either side, on both sides of the 0.001 band of the near-reversal rule;
- hairpins: inner angles of 1 to 30 degrees turning either way, often 28, 29 or 30 to straddle
  the mitre limit (an offset vertex farther than 4 intervals from its base vertex: below about
  29 degrees);
- boxed U-turns: two quarter turns the same way with a short step between;
- near-repeated clicks: a second click 0.1 to 10 units (times the path's scale) off the point
  just clicked, in any direction, so that a short segment sits at a corner;
- repeated clicks: the same point again, exactly or within 1e-10 (counted as one point);
- micro segments of 1e-10 to 1e-6, sharp zigzags 0.01 to 0.5 rad off a reversal, segments within
  a hair of an axis (as after a snap), ordinary turns, and some closed paths.

One path in four is drawn at 100 times the scale (coordinates to 100 000, intervals to 5 000,
radii to 6 000: the sizes of real-size drawings); the 1e-10 and micro-segment steps stay
absolute, as they are about rounding.

Every reply must pass three checks:

1. It parses, and every number in it is finite. Each drawn row begins with its colour command
   (consecutive drawn rows are given different colours so that the writer never leaves one out),
   which is how a line is tied to its row.
2. Nothing lies farther than W = 4 x max |interval| + max |radius| from the path, measured from
   the base path polyline (the union of its segments), with a slack of 1e-9 x (1 + the largest
   coordinate) for rounding. Reason: a sharp corner's offset vertex is at most 4 |interval| from
   its base vertex (beyond that the corner is bevelled, and a bevel's two ends lie |interval| from
   the base vertex); lines run along their segments' offsets between such vertices; an arc
   lies inside its corner, and its radius is allowed on top. The test is exact for lines: a line
   passes when it lies inside one segment's W-neighbourhood (a convex capsule) or, failing that,
   when the parts of it inside the capsules cover it whole. An arc is cut into pieces of at most
   45 degrees, each inside the triangle of its ends and its tangents' meeting point; a piece
   passes when that triangle lies in one capsule, else its chords of at most 2 degrees must pass
   at W less their sagitta (so an arc can only be failed for reaching within 1.6e-4 of its
   radius of W).
3. No line runs against its base segment. A drawn line lies on the offset line of a base segment
   when the segment is longer than the tolerance e = 1e-8 x (1 + the largest coordinate or
   |interval|), both ends of the line lie within e of that segment's offset line at the row's
   interval (so it is parallel to it) and the line overlaps the offset segment's extent by more
   than e. Wherever along its length a line lies on such offset lines, it must run in the
   direction of at least one of the segments it lies on there (a path that runs back over itself
   at twice the interval puts two segments' offset lines on one line, and a line may run with
   either). A line that lies on none, such as a bevel, is free. Arcs are not checked here.

Prints one line of figures: paths, the clicks of each kind, the lines and arcs drawn, the paths
that reach beyond W, how far every other line and arc reaches as a share of W (over paths with
W > 0; exact for lines, within an arc's 2-degree sagitta for arcs), the lines that lie on an
offset line of their row and those of them that run against it, and the paths that failed a
check; then the first ten failing cases, each with its points and drawn rows (flag, interval,
radius, reverse radius). The exit status is 1 when a path failed. --keep DIR keeps each failing
case's exchange file, settings file and reply there. Not part of the unit suite: 1000 paths take
two to three minutes, most of it process starts and the checks.
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

MITRE_LIMIT = 4.0  # a sharp corner's offset vertex lies at most this many intervals away


def settings_file(rows):
    """The settings file with table 1 drawing the rows (flag, k, r1, r2, colour, line type)."""
    lines = ["50", "50", "1"]
    empty = [(False, 0.0, 0.0, 0.0, 0, 0)] * 10
    # Table 1 has its ten rows whatever the caller gives, so that every column has its ten
    # lines and no value is read from another column's line.
    rows = (list(rows) + empty)[:10]
    for t in range(40):
        rs = rows if t == 0 else empty
        lines.append("hostile" if t == 0 else "")
        lines += ["1" if r[0] else "0" for r in rs]
        lines += [repr(r[1]) for r in rs]
        lines += [repr(r[2]) for r in rs]
        lines += [repr(r[3]) for r in rs]
        lines += ["0"] * 10  # Zusun: lengths as they are
        lines += [str(r[4]) for r in rs]
        lines += [str(r[5]) for r in rs]
        lines += ["-1"] * 10
    return "\ufeff" + "\r\n".join(lines) + "\r\n"


def random_rows(rnd, scale):
    """Ten rows; each drawn row's colour differs from the previous drawn row's."""
    rows = []
    colour = 0
    for j in range(10):
        flag = j == 0 or rnd.random() < 0.5
        k = rnd.choice([0.0, 5.0, -5.0, 20.0, rnd.uniform(-50, 50), rnd.uniform(-1, 1)])
        r1 = rnd.choice([0.0, 2.0, 10.0, 25.0, rnd.uniform(0, 60)])
        r2 = rnd.choice([0.0, 3.0, rnd.uniform(0, 60), -rnd.uniform(0, 10)])
        c = rnd.choice([x for x in range(1, 10) if x != colour])
        if flag:
            colour = c
        rows.append((flag, k * scale, r1 * scale, r2 * scale, c, rnd.randint(1, 9)))
    return rows


KINDS = ["U-turn exact", "U-turn near", "hairpin", "boxed U-turn", "near-repeat", "repeat",
         "repeat 1e-10", "micro", "zigzag", "near-axis", "ordinary"]


def random_path(rnd, kinds):
    """Up to 42 points within +-1000 (times the scale) of the clicks above; counts their kinds."""
    scale = rnd.choice([1.0, 1.0, 1.0, 100.0])
    pts = [(rnd.uniform(-200, 200) * scale, rnd.uniform(-200, 200) * scale)]
    heading = rnd.uniform(0, 2 * math.pi)
    target = rnd.randint(3, 40)

    def go(d):
        x, y = pts[-1]
        pts.append((x + d * math.cos(heading), y + d * math.sin(heading)))

    while len(pts) < target:
        x, y = pts[-1]
        what = rnd.random()
        side = rnd.choice([-1, 1])
        if what < 0.12:  # straight back, exactly or nearly
            dev = rnd.choice([0.0, 0.0, 0.0, 1e-9, 1e-6, 5e-4, 9e-4, 1e-3, 1.1e-3, 2.4e-3, 5e-3])
            kinds["U-turn exact" if dev == 0.0 else "U-turn near"] += 1
            heading += math.pi + side * dev
            go(rnd.choice([rnd.uniform(0.5, 300), rnd.uniform(0.001, 10)]) * scale)
        elif what < 0.24:  # a hairpin: back at an inner angle of 1 to 30 degrees
            kinds["hairpin"] += 1
            inner = rnd.choice([rnd.uniform(1, 30), 1, 5, 10, 20, 28, 29, 30])
            heading += side * (math.pi - math.radians(inner))
            go(rnd.uniform(0.5, 300) * scale)
        elif what < 0.30:  # a boxed U-turn: two quarter turns the same way
            kinds["boxed U-turn"] += 1
            heading += side * math.pi / 2
            go(rnd.uniform(0.5, 100) * scale)
            heading += side * math.pi / 2
            go(rnd.uniform(1, 300) * scale)
        elif what < 0.40:  # clicked again a few units off the point just clicked
            kinds["near-repeat"] += 1
            d = 10 ** rnd.uniform(-1, 1) * scale
            a = rnd.uniform(0, 2 * math.pi)
            pts.append((x + d * math.cos(a), y + d * math.sin(a)))
        elif what < 0.47:  # clicked twice
            kinds["repeat"] += 1
            pts.append((x, y))
        elif what < 0.51:  # clicked twice, the second within 1e-10
            kinds["repeat 1e-10"] += 1
            pts.append((x + rnd.uniform(-9e-11, 9e-11), y + rnd.uniform(-9e-11, 9e-11)))
        elif what < 0.59:  # a micro segment
            kinds["micro"] += 1
            d = rnd.choice([1e-10, 3e-10, 1e-9, 1e-8, 2e-8, 1e-6])
            a = rnd.uniform(0, 2 * math.pi)
            pts.append((x + d * math.cos(a), y + d * math.sin(a)))
        elif what < 0.67:  # a sharp zigzag: back nearly the way it came
            kinds["zigzag"] += 1
            heading += math.pi + side * rnd.choice([0.01, 0.1, 0.5])
            go(rnd.uniform(0.001, 300) * scale)
        elif what < 0.79:  # steep or flat: within a hair of an axis, as after a snap
            kinds["near-axis"] += 1
            heading = rnd.choice([0.5, 1.0, 1.5, 2.0]) * math.pi + rnd.choice(
                [0.0, 1e-9, -1e-7, 1e-5, -1e-5, 1e-3])
            go(rnd.uniform(0.01, 300) * scale)
        else:  # an ordinary segment
            kinds["ordinary"] += 1
            heading += rnd.uniform(-2.5, 2.5)
            go(rnd.uniform(0.01, 300) * scale)
    bound = 1000.0 * scale
    pts = [(max(-bound, min(bound, x)), max(-bound, min(bound, y))) for x, y in pts]
    if rnd.random() < 0.2:
        pts.append(pts[0])  # closed
    return pts, scale


def parse_reply(text, rows_drawn):
    """The reply's elements per drawn row, or (None, reason) when it does not parse, holds a
    number that is not finite, or its rows cannot be told apart."""
    blocks = []
    for line in text.splitlines():
        f = line.split()
        if not f or f[0] in ("lg0", "ly0") or f[0][:2] in ("lt", "lw"):
            continue
        if f[0][:2] == "lc":
            blocks.append([])
            continue
        try:
            if f[0] == "ci":
                vals = [float(v) for v in f[1:]]
                if len(vals) < 5:
                    return None, "short arc: %r" % line
                shape = ("arc", vals[:5])
            else:
                vals = [float(v) for v in f]
                if len(vals) != 4:
                    return None, "not a line: %r" % line
                shape = ("line", vals)
        except ValueError:
            return None, "unparsed: %r" % line
        if not all(math.isfinite(v) for v in vals):
            return None, "not finite: %r" % line
        if not blocks:
            return None, "an element before the first row's colour: %r" % line
        blocks[-1].append(shape)
    if len(blocks) != rows_drawn:
        return None, "%d colour commands for %d drawn rows" % (len(blocks), rows_drawn)
    return blocks, None


def base_segments(path):
    """The base path's segments as (x, y, unit x, unit y, length); a point within 1e-10 of the
    one before in both coordinates counts as the same point, as in the program."""
    kept = []
    for p in path:
        if kept and abs(p[0] - kept[-1][0]) < 1e-10 and abs(p[1] - kept[-1][1]) < 1e-10:
            continue
        kept.append(p)
    segs = []
    for (ax, ay), (bx, by) in zip(kept, kept[1:]):
        length = math.hypot(bx - ax, by - ay)
        segs.append((ax, ay, (bx - ax) / length, (by - ay) / length, length))
    if not segs and kept:
        segs.append((kept[0][0], kept[0][1], 1.0, 0.0, 0.0))  # one point: its disc
    return segs


def distance_to(x, y, seg):
    px, py, ux, uy, length = seg
    rx = x - px
    ry = y - py
    s = min(max(rx * ux + ry * uy, 0.0), length)
    return math.hypot(rx - s * ux, ry - s * uy)


def in_one_capsule(points, segs, w):
    for seg in segs:
        if all(distance_to(x, y, seg) <= w for x, y in points):
            return True
    return False


def linear_range(x0, x1, lo, hi):
    """The t with lo <= x0 + t x1 <= hi: (t1, t2), or None."""
    if x1 == 0.0:
        return (-math.inf, math.inf) if lo <= x0 <= hi else None
    t1 = (lo - x0) / x1
    t2 = (hi - x0) / x1
    return (t1, t2) if t1 <= t2 else (t2, t1)


def capsule_range(ax, ay, dx, dy, seg, w):
    """The t in which a + t d lies within w of the segment: an interval (the capsule is convex),
    the union of its parts in the two end discs and in the band along the segment; or None."""
    px, py, ux, uy, length = seg
    lo, hi = math.inf, -math.inf
    dd = dx * dx + dy * dy
    for qx, qy in ((px, py), (px + length * ux, py + length * uy)):
        ex = ax - qx
        ey = ay - qy
        c = ex * ex + ey * ey - w * w
        if dd == 0.0:
            if c <= 0.0:
                return (-math.inf, math.inf)
            continue
        b = ex * dx + ey * dy
        disc = b * b - dd * c
        if disc >= 0.0:
            sq = math.sqrt(disc)
            lo = min(lo, (-b - sq) / dd)
            hi = max(hi, (-b + sq) / dd)
    rx = ax - px
    ry = ay - py
    along = linear_range(rx * ux + ry * uy, dx * ux + dy * uy, 0.0, length)
    across = linear_range(ry * ux - rx * uy, dy * ux - dx * uy, -w, w)
    if along and across:
        t1 = max(along[0], across[0])
        t2 = min(along[1], across[1])
        if t1 <= t2:
            lo = min(lo, t1)
            hi = max(hi, t2)
    return (lo, hi) if lo <= hi else None


def line_within(a, b, segs, w):
    """True when the whole line a -> b lies within w of the polyline."""
    if w < 0.0:
        return False
    if in_one_capsule((a, b), segs, w):
        return True
    dx = b[0] - a[0]
    dy = b[1] - a[1]
    ranges = []
    for seg in segs:
        r = capsule_range(a[0], a[1], dx, dy, seg, w)
        if r and r[1] >= 0.0 and r[0] <= 1.0:
            ranges.append(r)
    ranges.sort()
    reach = 0.0
    for lo, hi in ranges:
        if lo > reach:
            return False
        reach = max(reach, hi)
        if reach >= 1.0:
            return True
    return False


def arc_within(arc, segs, w):
    """True when the arc (counterclockwise from sa to ea, degrees) lies within w of the
    polyline; may fail an arc that reaches within its 2-degree sagitta of w."""
    cx, cy, r, sa, ea = arc
    sweep = (ea - sa) % 360.0
    pieces = max(1, math.ceil(sweep / 45.0))
    step = sweep / pieces

    def at(deg, radius=r):
        rad = math.radians(deg)
        return (cx + radius * math.cos(rad), cy + radius * math.sin(rad))

    for i in range(pieces):
        a0 = sa + i * step
        tip = at(a0 + step / 2, r / math.cos(math.radians(step / 2)))
        if in_one_capsule((at(a0), tip, at(a0 + step)), segs, w):
            continue
        chords = max(1, math.ceil(step / 2.0))
        sub = step / chords
        sagitta = r * (1.0 - math.cos(math.radians(sub / 2)))
        for c in range(chords):
            if not line_within(at(a0 + c * sub), at(a0 + (c + 1) * sub), segs, w - sagitta):
                return False
    return True


def within(shape, segs, w):
    kind, v = shape
    if kind == "line":
        return line_within((v[0], v[1]), (v[2], v[3]), segs, w)
    return arc_within(v, segs, w)


def reach_of(shape, segs, floor, slack):
    """How far the shape reaches from the polyline, when farther than floor (else None): the
    least w at which it lies within w, to 1e-7 of it, found by halving."""
    if within(shape, segs, floor + slack):
        return None
    lo = floor
    hi = max(2.0 * floor, 1.0)
    while not within(shape, segs, hi + slack):
        lo = hi
        hi = hi * 4.0
        if hi > 1e300:
            return math.inf
    while hi - lo > 1e-7 * hi:
        mid = (lo + hi) / 2.0
        if within(shape, segs, mid + slack):
            hi = mid
        else:
            lo = mid
    return hi


def against_parts(line, segs, k, eps):
    """The parts of the line that lie on an offset line of the segments at interval k and run
    against every segment they lie on there, as a length; and whether it lies on any."""
    ax, ay, bx, by = line
    length = math.hypot(bx - ax, by - ay)
    if length <= eps:
        return 0.0, False
    vx = (bx - ax) / length
    vy = (by - ay) / length
    with_, against = [], []
    for px, py, ux, uy, seg_len in segs:
        if seg_len <= eps:
            continue
        # The offset line: the segment moved k along its left normal (-uy, ux).
        ox = px - k * uy
        oy = py + k * ux
        if (abs((ax - ox) * -uy + (ay - oy) * ux) > eps or
                abs((bx - ox) * -uy + (by - oy) * ux) > eps):
            continue
        sa = (ax - ox) * ux + (ay - oy) * uy
        sb = (bx - ox) * ux + (by - oy) * uy
        s1 = max(min(sa, sb), 0.0)
        s2 = min(max(sa, sb), seg_len)
        if s2 - s1 <= eps:
            continue
        # The overlap as a stretch of the line's own length.
        t1 = (ox + s1 * ux - ax) * vx + (oy + s1 * uy - ay) * vy
        t2 = (ox + s2 * ux - ax) * vx + (oy + s2 * uy - ay) * vy
        part = (min(t1, t2), max(t1, t2))
        (with_ if sb > sa else against).append(part)
    if not with_ and not against:
        return 0.0, False
    # What of the against parts no with part covers.
    with_.sort()
    bad = 0.0
    for lo, hi in against:
        for wlo, whi in with_:
            if whi <= lo or wlo >= hi:
                continue
            if wlo > lo:
                bad = max(bad, wlo - lo)
            lo = max(lo, whi)
            if lo >= hi:
                break
        bad = max(bad, hi - lo)
    return bad, True


class Tally:
    """Figures over all paths."""

    def __init__(self):
        self.elements = 0
        self.on_offset = 0  # lines that lie on an offset line of their row
        self.backward = 0  # of those, the lines that run against it
        self.beyond = 0  # paths that reach beyond W
        self.worst = (0.0, None)  # the farthest line or arc within W, as a share of W; where


def run_case(exe, work, path, rows):
    """Runs the program in mode 2 on the path with table 1 drawing the rows: the exchange file,
    the settings file, the reply and the exit status."""
    exchange = "hk 0\r\nlg0\r\nly0\r\n" + "".join(
        "hp%d %r %r\r\n" % (i + 1, x, y) for i, (x, y) in enumerate(path))
    settings = settings_file(rows)
    with open(os.path.join(work, "JWC_TEMP.TXT"), "w", newline="") as f:
        f.write(exchange)
    with open(os.path.join(work, "multiline.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings)
    run = subprocess.run([exe, "2"], cwd=work, capture_output=True, timeout=60)
    with open(os.path.join(work, "JWC_TEMP.TXT"), "rb") as f:
        reply = f.read().decode("cp932", errors="replace")
    return exchange, settings, reply, run.returncode


def check_case(path, rows, reply, status, tally, where):
    """The three checks on one reply: what failed, as text (empty when all passed)."""
    drawn = [r for r in rows if r[0]]
    problems = []
    blocks, bad = parse_reply(reply, len(drawn))
    if status != 0 or blocks is None:
        problems.append("exit %d, %s" % (status, bad))
        blocks = []
    segs = base_segments(path)
    kmax = max(abs(r[1]) for r in drawn)
    rmax = max(max(abs(r[2]), abs(r[3])) for r in drawn)
    w = MITRE_LIMIT * kmax + rmax
    coord = max(max(abs(x), abs(y)) for x, y in path)
    slack = 1e-9 * (1.0 + coord + w)
    eps = 1e-8 * (1.0 + coord + kmax)
    farthest = (0.0, None)  # the farthest shape beyond W
    for row, shapes in zip(drawn, blocks):
        for shape in shapes:
            tally.elements += 1
            if within(shape, segs, w + slack):
                d = reach_of(shape, segs, tally.worst[0] * w, slack) if w > 0.0 else None
                if d is not None:
                    tally.worst = (d / w, where)
            else:
                d = reach_of(shape, segs, w, slack) or w
                if d >= farthest[0]:
                    farthest = (d, shape)
            if shape[0] != "line":
                continue
            against, lies = against_parts(shape[1], segs, row[1], eps)
            tally.on_offset += lies
            if against > eps:
                tally.backward += 1
                problems.append("row k=%r: line %r runs against its base segment over %.6g" %
                                (row[1], shape[1], against))
    if farthest[1] is not None:
        tally.beyond += 1
        problems.append("%s %r reaches %.6g from the path, W %.6g" %
                        (farthest[1][0], farthest[1][1], farthest[0], w))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("program", nargs="?", default="build/native/multiline")
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=17)
    ap.add_argument("--keep", help="folder for the files of failing cases")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="hostile_paths.")
    kinds = {k: 0 for k in KINDS}
    try:
        exe = os.path.join(work, "multiline")
        shutil.copy(args.program, exe)
        tally = Tally()
        failed = []  # (case, problems, path, rows)
        for case in range(args.count):
            path, scale = random_path(rnd, kinds)
            rows = random_rows(rnd, scale)
            exchange, settings, reply, status = run_case(exe, work, path, rows)
            problems = check_case(path, rows, reply, status, tally, "case %d" % case)
            if not problems:
                continue
            failed.append((case, problems, path, rows))
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                for name, text in (("in.txt", exchange), ("dat", settings), ("reply.txt", reply)):
                    with open(os.path.join(args.keep, "case%d.%s" % (case, name)), "w",
                              encoding="utf-8", newline="") as f:
                        f.write(text)
        print("hostile paths: %d paths (clicks: %s), %d lines and arcs; %d paths reach beyond "
              "W = 4 max |interval| + max radius, every other line and arc at most %.4f of W "
              "(%s); %d lines on an offset line of their row, %d of them against its base "
              "segment; %d paths failed" %
              (args.count, ", ".join("%s %d" % (k, kinds[k]) for k in KINDS), tally.elements,
               tally.beyond, tally.worst[0], tally.worst[1], tally.on_offset, tally.backward,
               len(failed)))
        for case, problems, path, rows in failed[:10]:
            print("case %d:" % case)
            for p in problems[:3]:
                print("  " + p)
            if len(problems) > 3:
                print("  ... %d more" % (len(problems) - 3))
            print("  points: %s" % " ".join("(%r, %r)" % p for p in path))
            print("  rows: %s" % " ".join(repr(r[:4]) for r in rows if r[0]))
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
