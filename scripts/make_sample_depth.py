#!/usr/bin/env python3
"""Makes the sample depth pictures in data/samples/ as 4-bit BMP files.

A pixel of depth level k (0 far .. 15 near) is stored as index 15 - k of the
16-colour display palette, as the program renders depth pictures.
"""
import math
import os
import struct

STANDARD = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
            (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
            (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def write_bmp4(path, levels):
    height, width = len(levels), len(levels[0])
    row_bytes = (width + 7) // 8 * 4
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in STANDARD)
    rows = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray(row_bytes)
        for x in range(width):
            v = 15 - levels[y][x]
            row[x // 2] |= v << 4 if x % 2 == 0 else v
        rows += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, 0, 0, 0, 0, 0)
    offset = 14 + len(info) + len(table)
    header = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + table + rows)


def dome(levels, cx, cy, radius, top):
    for y in range(max(0, cy - radius), min(len(levels), cy + radius + 1)):
        for x in range(max(0, cx - radius), min(len(levels[0]), cx + radius + 1)):
            d = math.hypot(x - cx, y - cy) / radius
            if d < 1:
                levels[y][x] = max(levels[y][x], int(top * math.sqrt(1 - d * d)) + 1)


def ring(levels, cx, cy, outer, inner, level):
    for y in range(len(levels)):
        for x in range(len(levels[0])):
            if inner <= math.hypot(x - cx, y - cy) < outer:
                levels[y][x] = max(levels[y][x], level)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "data", "samples")
    os.makedirs(out, exist_ok=True)
    w, h = 640, 480
    levels = [[0] * w for _ in range(h)]
    dome(levels, 200, 240, 150, 10)
    dome(levels, 200, 240, 60, 14)
    dome(levels, 470, 170, 100, 12)
    ring(levels, 470, 370, 90, 55, 8)
    write_bmp4(os.path.join(out, "domes.bmp"), levels)


if __name__ == "__main__":
    main()
