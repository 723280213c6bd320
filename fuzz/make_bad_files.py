#!/usr/bin/env python3
"""Writes the malformed files of tests/bad/ that stand for faults the fuzz
targets found, one fault each, named after it. Each must be refused cleanly
by its reader (tests/limits_test.cpp feeds every file there to it)."""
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
