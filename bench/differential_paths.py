#!/usr/bin/env python3
"""Old build against new build on ordinary clicked paths: are the replies byte for byte the same?

    python3 bench/differential_paths.py OLD_PROGRAM NEW_PROGRAM [--count 400] [--seed 5]

Runs both programs in mode 2 on the same random paths and tables (bench/hostile_paths.py's
settings file, no caps) and counts the replies that differ. The paths are what a drafter clicks
on a plan: 2 to 20 points, segments between 1000 and 20000 long, turns of up to 150 degrees
either way (the closing corner of a closed one too), some of them closed; the rows' intervals and radii are at most a tenth of the
shortest segment. Neither the mitre limit (an inner angle below 29 degrees) nor a piece running
backwards can occur on them, so a construction change that keeps ordinary drawings as they were
shows 0 differing replies. Prints one line of figures; the exit status is 1 when a reply differs.
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostile_paths import settings_file  # noqa: E402


def ordinary_path(rnd):
    n = rnd.randint(2, 20)
    x, y = rnd.uniform(-1e5, 1e5), rnd.uniform(-1e5, 1e5)
    a = rnd.uniform(0, 2 * math.pi)
    pts = [(x, y)]
    for _ in range(n - 1):
        step = rnd.uniform(1000, 20000)
        x, y = x + step * math.cos(a), y + step * math.sin(a)
        pts.append((round(x, 3), round(y, 3)))
        a += math.radians(rnd.uniform(15, 150)) * rnd.choice((-1, 1))
    if n >= 4 and rnd.random() < 0.2:
        pts.append(pts[0])
    return pts


def ordinary(path):
    """True when every corner, the closing one included, turns by at most 150 degrees."""
    closed = len(path) > 3 and path[-1] == path[0]
    segs = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(path, path[1:])]
    pairs = list(zip(segs, segs[1:])) + ([(segs[-1], segs[0])] if closed else [])
    for (ax, ay), (bx, by) in pairs:
        turn = math.degrees(math.atan2(ax * by - ay * bx, ax * bx + ay * by))
        if abs(turn) > 150:
            return False
    return True


def ordinary_rows(rnd):
    rows = []
    for _ in range(rnd.randint(1, 10)):
        k = rnd.choice((0.0, rnd.uniform(-100, 100)))
        rows.append((True, round(k, 2), round(rnd.uniform(0, 100), 2), round(rnd.uniform(0, 100), 2),
                     rnd.randint(0, 9), rnd.randint(0, 9)))
    return rows


def run(exe, work, path, rows):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    prog = os.path.join(work, "multiline")
    shutil.copy(exe, prog)
    with open(os.path.join(work, "multiline.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_file(rows))
    lines = ["hq", "lg0", "ly0", "lc1", "lt1"]
    lines += ["hp%d %r %r" % (i + 1, x, y) for i, (x, y) in enumerate(path)]
    with open(os.path.join(work, "JWC_TEMP.TXT"), "w", encoding="ascii", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    subprocess.run([prog, "2"], cwd=work, check=False)
    with open(os.path.join(work, "JWC_TEMP.TXT"), "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--count", type=int, default=400)
    ap.add_argument("--seed", type=int, default=5)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    tmp = tempfile.mkdtemp(prefix="differential-")
    differ = 0
    lines = 0
    try:
        for i in range(args.count):
            path = ordinary_path(rnd)
            while not ordinary(path):
                path = ordinary_path(rnd)
            rows = ordinary_rows(rnd)
            a = run(args.old, os.path.join(tmp, "old"), path, rows)
            b = run(args.new, os.path.join(tmp, "new"), path, rows)
            lines += a.count(b"\n")
            if a != b:
                differ += 1
                if differ <= 3:
                    print("case %d differs: points %r rows %r" % (i, path, rows))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("differential paths: %d paths, %d reply lines, %d replies differ" %
          (args.count, lines, differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
