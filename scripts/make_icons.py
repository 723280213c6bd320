#!/usr/bin/env python3
"""Draws the program's icon: desktop/icons/vexolw.svg and one PNG per theme size.

The drawing is the program's 32 x 32 icon made larger: a solid rising in
steps from its rim to its centre, each step one of the 16 depth colours
(white is far, black is near), inside a black frame, with the two alignment
marks above it. Every shape is an axis-aligned rectangle, so each PNG is
drawn at its own size with edges on whole pixels instead of being scaled
from another bitmap.
"""
import os
import struct
import sys
import zlib

# Depth-level colours, level 0 (far) to 15 (near), as the program shows them.
LEVEL_COLORS = [
    0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x808080,
    0xC0C0C0, 0x008080, 0x800080, 0x000080, 0x808000, 0x008000, 0x800000, 0x000000,
]
UNITS = 256  # the drawing's own coordinates
FRAME = 8
MARK = (64, 40, 24)  # first mark's left edge, top edge, side; the second mirrors it
SOLID = (24, 88, 232, 232)  # left, top, right, bottom of the lowest step
STEPS = 15  # levels 1..15, each step inset by the same amount
SIZES = [16, 32, 48, 64, 128, 256]


def rectangles():
    """(left, top, right, bottom, colour) in drawing units, back to front."""
    black = LEVEL_COLORS[15]
    shapes = [(0, 0, UNITS, UNITS, black), (FRAME, FRAME, UNITS - FRAME, UNITS - FRAME, LEVEL_COLORS[0])]
    x, y, side = MARK
    shapes.append((x, y, x + side, y + side, black))
    shapes.append((UNITS - x - side, y, UNITS - x, y + side, black))
    left, top, right, bottom = SOLID
    dx, dy = (right - left) / (2 * STEPS + 2), (bottom - top) / (2 * STEPS + 2)
    for level in range(1, STEPS + 1):
        i = level - 1
        shapes.append((left + dx * i, top + dy * i, right - dx * i, bottom - dy * i, LEVEL_COLORS[level]))
    return shapes


def svg():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" '
        f'viewBox="0 0 {UNITS} {UNITS}" shape-rendering="crispEdges">',
    ]
    for left, top, right, bottom, color in rectangles():
        lines.append(
            f'  <rect x="{left:g}" y="{top:g}" width="{right - left:g}" height="{bottom - top:g}" '
            f'fill="#{color:06x}"/>'
        )
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def raster(size):
    """Rows of RGB pixels, each rectangle's edges rounded to whole pixels."""
    pixels = [[0] * size for _ in range(size)]
    scale = size / UNITS
    for left, top, right, bottom, color in rectangles():
        x0, y0 = round(left * scale), round(top * scale)
        x1, y1 = max(round(right * scale), x0 + 1), max(round(bottom * scale), y0 + 1)
        for row in pixels[y0:y1]:
            row[x0:x1] = [color] * (x1 - x0)
    return pixels


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(c.to_bytes(3, "big") for c in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "desktop", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "vexolw.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, f"vexolw-{size}.png"), "wb") as f:
            f.write(png(raster(size)))


if __name__ == "__main__":
    main()
