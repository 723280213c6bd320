#!/usr/bin/env python3
"""Writes the files of tests/bad/ that stand for faults the fuzz targets
found, one fault each, named after it: malformed files, each of which must be
refused cleanly by its reader (tests/limits_test.cpp feeds every file there
to it), and in tests/bad/slow/ valid metafiles that must play fully and
quickly."""
import struct
from pathlib import Path

BAD = Path(__file__).resolve().parent.parent / "tests" / "bad"


def bmp(width_field, height_field, bits, compression, rows):
    entries = 1 << bits
    header = struct.pack("<IIIHHIIiiII", 40, width_field, height_field, 1, bits, compression,
                         len(rows), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(entries))
    dib = header + table + rows
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14 + 40 + len(table)) + dib


# Run-length coded rows were taken for plain rows, and the picture then
# could not be drawn. Two runs of 4 pixels, end of line, end of picture.
(BAD / "compression-rle8.bmp").write_bytes(bmp(8, 2, 8, 1, bytes([4, 1, 4, 2, 0, 0, 0, 1])))
# A width of 65541 whose low 16 bits read 5: the reader took 5 columns,
# the drawing layer 65541.
(BAD / "width-past-16-bits.bmp").write_bytes(bmp(0x10005, 2, 8, 0, bytes(16)))
# A height of -65531 whose low 16 bits read 5.
(BAD / "height-past-16-bits.bmp").write_bytes(bmp(5, 0xFFFF0005, 8, 0, bytes(40)))


# --- metafiles that are valid but were slow to play --------------------------------
# Huge device coordinates made the rasterizer step every pixel of a figure,
# inside the bitmap or not. Each file must play fully, and quickly
# (tests/limits_test.cpp plays every file of tests/bad/slow/).

SLOW = BAD / "slow"


def le16(*values):
    return struct.pack(f"<{len(values)}H", *[v & 0xFFFF for v in values])


def record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + le16(*words)


def metafile(*records):
    """A plain metafile with room for one object."""
    body = b"".join(records) + record(0)
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    return struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 1, largest, 0) + body


def mapping(window, viewport, window_x=None):
    """MM_ANISOTROPIC with the given extents, the same in x and y unless the
    window's width is given."""
    window_x = window if window_x is None else window_x
    return [record(0x0103, 8), record(0x020C, window, window_x), record(0x020E, viewport, viewport)]


def viewport_origin(x, y):
    return [record(0x020D, y, x)]


def pen(style, width):
    return [record(0x02FA, style, width, 0, 0, 0), record(0x012D, 0)]


def font(height, width=0, weight=400, italic=0, face=b"System"):
    """A LOGFONT in the Shift-JIS set, selected."""
    fixed = le16(height, width, 0, 0, weight) + bytes([italic, 0, 0, 128, 0, 0, 0, 0])
    face = face + b"\0" * (2 - len(face) % 2)
    return [record(0x02FB, *struct.unpack(f"<{(len(fixed) + len(face)) // 2}H", fixed + face)),
            record(0x012D, 0)]


def text_out(x, y, text):
    padded = text + b"\0" * (len(text) % 2)
    return record(0x0521, len(text), *struct.unpack(f"<{len(padded) // 2}H", padded), y, x)


def stretch_dib(x, y, width, height):
    """StretchDIB of a 2 x 1 picture, one black and one white pixel."""
    header = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0)
    packed = header + struct.pack("<II", 0, 0xFFFFFF) + b"\x40\0\0\0"
    words = struct.unpack(f"<{len(packed) // 2}H", packed)
    return record(0x0F43, 0x0020, 0x00CC, 0, 1, 2, 0, 0, height, width, y, x, *words)


def line_to(x, y):
    return record(0x0213, y, x)


def arc_like(function, l, t, r, b, xs, ys, xe, ye):
    return record(function, ye, xe, ys, xs, b, r, t, l)


ARC, PIE, CHORD = 0x0817, 0x081A, 0x0830
ZIGZAG = [(32767, 32767), (-32768, 32767), (32767, -32768), (-32768, -32768), (32767, 0),
          (-32768, 0), (0, 32767), (0, -32768), (32767, 1), (-32768, 2)]
# The box of a circle through the logical origin, and its top and bottom
# points: counter-clockwise from the one to the other is its left half.
HALF_CIRCLE = (0, -16000, 32000, 16000, 16000, -16000, 16000, 16000)
SLOW_CASES = {
    # 62 bytes: one line a thousand million pixels long, through the bitmap.
    "line-huge-viewport.wmf": mapping(1, 32767) + [line_to(32767, 32767)],
    "lines-huge-viewport.wmf": mapping(1, 32767) + [line_to(x, y) for x, y in ZIGZAG],
    # A pen thousands of pixels wide along an arc of thousands of points.
    "arc-pen-32767-wide.wmf": pen(0, 32767) + [arc_like(ARC, -32768, -32768, 32767, 32767,
                                                        32767, 0, 0, 32767)],
    # Dots and dashes along an arc and a pie a thousand million pixels
    # round, whose left ends run down the bitmap's first column.
    "dotted-arc-huge-viewport.wmf": mapping(1, 32767) + pen(2, 1) + [
        arc_like(ARC, *HALF_CIRCLE)],
    "dashed-pie-huge-viewport.wmf": mapping(1, 32767) + pen(1, 1) + [arc_like(PIE, *HALF_CIRCLE)],
    "wide-chord-huge-viewport.wmf": mapping(1, 32767) + pen(0, 3) + [
        arc_like(CHORD, *HALF_CIRCLE)],
    # Pens of a million and of a thousand million pixels along the same
    # figures: the first points near the bitmap cover it whole.
    "wide-pie-huge-viewport.wmf": mapping(1, 32767) + pen(1, 35) + [arc_like(PIE, *HALF_CIRCLE)],
    "arc-pen-wider-than-the-arc.wmf": mapping(1, 32767) + pen(2, 31059) + [
        arc_like(ARC, *HALF_CIRCLE[:4], 16000, -32640, -16066, 16000)],
    # A 2 x 1 picture stretched over a thousand million pixels each way.
    "dib-stretched-huge-viewport.wmf": mapping(1, 32767) + [stretch_dib(0, 0, 32767, 32767)],
    # Thirty glyphs tens of thousands of pixels high, under a scaled mapping;
    # then thirty of them 4 pixels apart, bold and slanted, all of them
    # reaching into the bitmap, where the origin brings the middle stroke.
    "text-huge-font.wmf": mapping(1, 2) + font(-16000) + [
        text_out(-3000, -6000, "字".encode("cp932") * 30)],
    "text-tall-glyphs-4-pixels-apart.wmf": mapping(1, 2, window_x=16385) + viewport_origin(
        -2500, -18760) + font(-16000, width=17408, weight=700, italic=1) + [
        text_out(0, 0, "字".encode("cp932") * 30)],
}

SLOW.mkdir(exist_ok=True)
for name, records in SLOW_CASES.items():
    (SLOW / name).write_bytes(metafile(*records))
