#!/usr/bin/env python3
"""Writes the files of tests/bad/ that stand for faults the fuzz targets
found, one fault each, named after it: malformed files, each of which must be
refused cleanly by its reader (tests/limits_test.cpp feeds every file there
to it), and in tests/bad/slow/ valid metafiles that must play fully and
quickly."""
import struct
import subprocess
import zlib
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



# --- pictures for the image readers (tests/limits_test.cpp: readImageFile) ---------
# One damaged file per check a reader makes, each named "image-" and after
# the fault.

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_grey(width, height):
    rows = b"".join(b"\0" + bytes((x * 16) % 256 for x in range(width)) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


png = png_grey(16, 16)
# The file ends inside the compressed rows.
(BAD / "image-png-cut-in-data.png").write_bytes(png[:len(png) - 30])
# The header chunk's checksum does not match it.
(BAD / "image-png-header-checksum.png").write_bytes(png[:29] + bytes([png[29] ^ 1]) + png[30:])

# A text chunk that claims 628 MB in a file of a few bytes: the library
# made room for it before reading (found by fuzz_png_image).
(BAD / "image-png-chunk-past-end.png").write_bytes(
    png[:33] + struct.pack(">I", 0x25744525) + b"tEXtext")

# A JPEG cut in the middle of its scan: the library would fill the rest grey.
jpeg = subprocess.run(["/usr/bin/convert", "-size", "32x32", "gradient:", "jpg:-"],
                      check=True, capture_output=True).stdout
(BAD / "image-jpeg-cut-short.jpg").write_bytes(jpeg[:len(jpeg) // 2])

# A raw PGM one byte short of its pixels.
(BAD / "image-pgm-short-of-pixels.pgm").write_bytes(b"P5\n4 4\n255\n" + bytes(15))
# A plain PGM with a sample above its maximum value.
(BAD / "image-pgm-sample-above-maximum.pgm").write_bytes(b"P2\n2 1\n100\n50 101\n")
# A plain PGM of 12.5 million pixels in a few bytes: room was made for
# them before a sample was read (found by fuzz_netpbm_image).
(BAD / "image-pgm-plain-short-of-pixels.pgm").write_bytes(b"P2\n5002\n\n2501\n3 1 2\n")
# A PAM header that never ends.
(BAD / "image-pam-no-endhdr.pam").write_bytes(b"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n")

# A run of 9 pixels in a row of 8.
(BAD / "image-bmp-rle8-run-past-row.bmp").write_bytes(bmp(8, 2, 8, 1, bytes([9, 1, 0, 1])))
# Coded rows without the end-of-picture mark.
(BAD / "image-bmp-rle4-no-end.bmp").write_bytes(bmp(8, 2, 4, 2, bytes([8, 0x12, 0, 0])))


def bmp_with_table(bits, entries, rows, masks=b""):
    header = struct.pack("<IiiHHIIiiII", 40, 4, 1, 1, bits, 3 if masks else 0, len(rows), 0, 0,
                         entries, 0)
    table = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(entries))
    offset = 14 + 40 + len(masks) + len(table)
    return struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + masks + table + rows


# A 1-bit picture whose table has one entry, and a pixel of index 1.
(BAD / "image-bmp-index-past-table.bmp").write_bytes(bmp_with_table(1, 1, bytes([0x10, 0, 0, 0])))
# A 32-bit picture whose red mask is two runs of bits.
(BAD / "image-bmp-mask-not-one-run.bmp").write_bytes(
    bmp_with_table(32, 0, bytes(16), struct.pack("<III", 0xF0F000, 0xFF00, 0xFF)))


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
