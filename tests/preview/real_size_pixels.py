#!/usr/bin/env python3
"""A real-size reply drawn by `preview REPLY INPUT` and rendered by rsvg-convert shows its lines.

    real_size_pixels.py PREVIEW RSVG_CONVERT REPLY INPUT WORKDIR

The drawing is 23 000 units across: strokes, markers and labels must follow its extent, or the
rendered picture is blank. Counts the picture's dark pixels (the drawn lines) and grey pixels
(the base path and its labels) and fails when either is missing.
"""
import os
import struct
import subprocess
import sys
import zlib


def png_pixels(data):
    """Width, height and rows of RGBA (or RGB) tuples of an 8-bit non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8, "bit depth %d" % depth
            channels = {6: 4, 2: 3}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    preview, rsvg, reply, inp, work = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    svg = os.path.join(work, "real_size.svg")
    png = os.path.join(work, "real_size.png")
    with open(svg, "wb") as f:
        subprocess.run([preview, reply, inp], stdout=f, check=True)
    subprocess.run([rsvg, "-o", png, svg], check=True)
    with open(png, "rb") as f:
        width, height, channels, rows = png_pixels(f.read())
    coloured = grey = 0
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            alpha = line[x * channels + 3] if channels == 4 else 255
            if alpha < 128 or min(r, g, b) > 240:
                continue
            if max(r, g, b) - min(r, g, b) < 16:
                grey += 1
            else:
                coloured += 1
    print("%dx%d: %d coloured, %d grey pixels" % (width, height, coloured, grey))
    # Two rows of lines 35 000 units long, about a pixel wide, in an 800-pixel picture.
    if coloured < 500 or grey < 300:
        print("the real-size drawing rendered (nearly) blank")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
