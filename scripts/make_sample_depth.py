#!/usr/bin/env python3
"""Makes the sample depth pictures in data/samples/: 4-bit BMP files of
levels, and a grey PNG depth map of the kind other programs make.

In the BMP files a pixel of depth level k (0 far .. 15 near) is stored as
index 15 - k of the 16-colour display palette, as the program renders depth
pictures. The PNG holds brightness, bright near: a smooth hill and a tilted
plane that the 16 levels cut into terraces.
"""
import math
import os
import struct
import zlib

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


def write_png_grey(path, greys):
    """An 8-bit grey PNG, rows top-down, each row with filter type 0."""
    height, width = len(greys), len(greys[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(row) for row in greys)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def hill_and_slope(width, height):
    """Brightness 0..255: a round hill on the left, a plane rising to the
    right, black (far) elsewhere."""
    greys = [[0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            d = math.hypot(x - width * 0.3, y - height * 0.5) / (height * 0.4)
            hill = 255 * math.sqrt(1 - d * d) if d < 1 else 0
            slope = 40 + 180 * (x - width * 0.6) / (width * 0.4) if x >= width * 0.6 and \
                height * 0.2 <= y < height * 0.8 else 0
            greys[y][x] = int(max(hill, slope))
    return greys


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
    write_png_grey(os.path.join(out, "hill.png"), hill_and_slope(320, 240))


if __name__ == "__main__":
    main()
