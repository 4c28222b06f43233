#!/usr/bin/env python3
"""Hostile paths through the built program: does every reply stay near its path?

    python3 bench/hostile_paths.py [PROGRAM] [--count 300] [--seed 17]

Runs PROGRAM (default build/native/multiline) in mode 2, once per random path, in a temporary
folder with a settings file whose table 1 draws up to ten rows. The paths are what a careless or
hostile user clicks: points clicked twice (exactly, and again within 1e-10), micro segments of
1e-10 to 1e-6, sharp zigzags that turn within a few thousandths of a radian of a full reversal
(on both sides of the 0.001 band), segments within a hair of an axis, and some closed ones.

Every reply must parse, hold only finite numbers and stay inside the box of the path's points
widened by

    W = max |interval| / sin(0.0005) + max |radius|

A sharp corner's offset vertex lies at most |interval| / sin(0.0005) (about 2000 times the
interval) from its base vertex: a corner closer to a full reversal counts as parallel, and so does
one whose lines would meet farther away. Lines run between such vertices or along their segments.
An arc touches its segments and lies inside its corner, so it adds nothing in theory; its radius
is allowed on top. Arcs are checked on their own extent (end points and the quadrant points they
pass), not on their whole circle.

Prints one line of figures: paths, elements, the largest excursion beyond the path's box as a
share of W, how far arcs reach beyond the interval's part of W in units of the largest radius,
and the paths that left the box (the exit status is 1 then). Not part of the unit suite:
a run takes some seconds, most of it process starts.
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

LIMIT = 1.0 / math.sin(0.0005)  # the near-reversal rule's distance factor, 2000.00004...


def settings_file(rows):
    """The settings file with table 1 drawing the rows (flag, k, r1, r2, colour, line type)."""
    lines = ["50", "50", "1"]
    empty = [(False, 0.0, 0.0, 0.0, 0, 0)] * 10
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


def random_rows(rnd):
    rows = []
    for j in range(10):
        flag = j == 0 or rnd.random() < 0.5
        k = rnd.choice([0.0, 5.0, -5.0, 20.0, rnd.uniform(-50, 50), rnd.uniform(-1, 1)])
        r1 = rnd.choice([0.0, 2.0, 10.0, 25.0, rnd.uniform(0, 60)])
        r2 = rnd.choice([0.0, 3.0, rnd.uniform(0, 60), -rnd.uniform(0, 10)])
        rows.append((flag, k, r1, r2, rnd.randint(1, 9), rnd.randint(1, 9)))
    return rows


def random_path(rnd):
    """Up to 40 points within +-1000 with repeats, micro segments and near reversals."""
    pts = [(rnd.uniform(-200, 200), rnd.uniform(-200, 200))]
    heading = rnd.uniform(0, 2 * math.pi)
    target = rnd.randint(3, 40)
    while len(pts) < target:
        x, y = pts[-1]
        what = rnd.random()
        if what < 0.15:  # clicked twice
            pts.append((x, y))
        elif what < 0.22:  # clicked twice, the second within 1e-10
            pts.append((x + rnd.uniform(-9e-11, 9e-11), y + rnd.uniform(-9e-11, 9e-11)))
        elif what < 0.40:  # a micro segment
            d = rnd.choice([1e-10, 3e-10, 1e-9, 1e-8, 2e-8, 1e-6])
            a = rnd.uniform(0, 2 * math.pi)
            pts.append((x + d * math.cos(a), y + d * math.sin(a)))
        elif what < 0.70:  # a sharp zigzag: back nearly the way it came
            heading += math.pi + rnd.choice([-1, 1]) * rnd.choice(
                [0.0, 1e-6, 0.0009, 0.001, 0.0011, 0.002, 0.01, 0.1, 0.5])
            d = rnd.uniform(0.001, 300)
            pts.append((x + d * math.cos(heading), y + d * math.sin(heading)))
        elif what < 0.85:  # steep or flat: within a hair of an axis, as after a snap
            heading = rnd.choice([0.5, 1.0, 1.5, 2.0]) * math.pi + rnd.choice(
                [0.0, 1e-9, -1e-7, 1e-5, -1e-5, 1e-3])
            d = rnd.uniform(0.01, 300)
            pts.append((x + d * math.cos(heading), y + d * math.sin(heading)))
        else:  # an ordinary segment
            heading += rnd.uniform(-2.5, 2.5)
            d = rnd.uniform(0.01, 300)
            pts.append((x + d * math.cos(heading), y + d * math.sin(heading)))
    pts = [(max(-1000.0, min(1000.0, x)), max(-1000.0, min(1000.0, y))) for x, y in pts]
    if rnd.random() < 0.2:
        pts.append(pts[0])  # closed
    return pts


def arc_extent(cx, cy, r, sa, ea):
    """The points that bound an arc counterclockwise from sa to ea (degrees)."""
    sweep = (ea - sa) % 360.0
    out = []
    for a in [sa, ea] + [q for q in (0.0, 90.0, 180.0, 270.0) if (q - sa) % 360.0 <= sweep]:
        out.append((cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))))
    return out


def reply_points(text):
    """The points of every line and arc of a reply; None when a number is not finite."""
    pts = []
    for line in text.splitlines():
        f = line.split()
        if not f or f[0][:2] in ("lg", "ly", "lc", "lt", "lw"):
            continue
        try:
            if f[0] == "ci":
                cx, cy, r, sa, ea = (float(v) for v in f[1:6])
                vals = [cx, cy, r, sa, ea]
                if not all(math.isfinite(v) for v in vals):
                    return None, line
                pts.append((True, arc_extent(cx, cy, r, sa, ea)))
            else:
                vals = [float(v) for v in f[:4]]
                if len(vals) != 4 or not all(math.isfinite(v) for v in vals):
                    return None, line
                pts.append((False, [(vals[0], vals[1]), (vals[2], vals[3])]))
        except ValueError:
            return None, line
    return pts, None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("program", nargs="?", default="build/native/multiline")
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=17)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="hostile_paths.")
    try:
        exe = os.path.join(work, "multiline")
        shutil.copy(args.program, exe)
        elements = 0
        worst = (0.0, None)  # share of W, description
        arc_share = 0.0  # how far arcs reach beyond the interval's widening, per radius
        outside = []
        for case in range(args.count):
            path = random_path(rnd)
            rows = random_rows(rnd)
            exchange = "hk 0\r\nlg0\r\nly0\r\n" + "".join(
                "hp%d %r %r\r\n" % (i + 1, x, y) for i, (x, y) in enumerate(path))
            with open(os.path.join(work, "JWC_TEMP.TXT"), "w", newline="") as f:
                f.write(exchange)
            with open(os.path.join(work, "multiline.dat"), "w", encoding="utf-8",
                      newline="") as f:
                f.write(settings_file(rows))
            run = subprocess.run([exe, "2"], cwd=work, capture_output=True, timeout=60)
            with open(os.path.join(work, "JWC_TEMP.TXT"), "rb") as f:
                reply = f.read().decode("cp932", errors="replace")
            shapes, bad = reply_points(reply)
            if run.returncode != 0 or shapes is None:
                outside.append("case %d: exit %d, line %r" % (case, run.returncode, bad))
                continue
            drawn = [r for r in rows if r[0]]
            w = (max(abs(r[1]) for r in drawn) * LIMIT +
                 max(max(abs(r[2]), abs(r[3])) for r in drawn))
            x1 = min(p[0] for p in path)
            x2 = max(p[0] for p in path)
            y1 = min(p[1] for p in path)
            y2 = max(p[1] for p in path)
            kw = max(abs(r[1]) for r in drawn) * LIMIT
            rmax = max(max(abs(r[2]), abs(r[3])) for r in drawn)
            left = False
            for is_arc, shape in shapes:
                elements += 1
                for (x, y) in shape:
                    beyond = max(x1 - x, x - x2, y1 - y, y - y2, 0.0)
                    # A row of interval 0 and radius 0 may still move by rounding.
                    share = beyond / w if w > 0 else (0.0 if beyond < 1e-9 else math.inf)
                    if share > worst[0]:
                        worst = (share, "case %d: %.6g beyond, W %.6g" % (case, beyond, w))
                    if is_arc and rmax > 0 and beyond > kw:
                        arc_share = max(arc_share, (beyond - kw) / rmax)
                    if beyond > w + 1e-9 * (1 + max(abs(x1), abs(x2), abs(y1), abs(y2))):
                        if not left:
                            outside.append("case %d: (%r, %r) %.6g beyond the box, W %.6g" %
                                           (case, x, y, beyond, w))
                        left = True
        print("hostile paths: %d paths, %d lines and arcs; largest excursion beyond the path's "
              "box %.4f of W (%s); arcs beyond max |interval| / sin(0.0005) by at most %.4f of "
              "the largest radius; %d paths left the box" %
              (args.count, elements, worst[0], worst[1], arc_share, len(outside)))
        for o in outside[:10]:
            print("  " + o)
        return 1 if outside else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
