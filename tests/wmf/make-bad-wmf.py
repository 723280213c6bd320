#!/usr/bin/env python3
"""Writes the malformed metafiles of tests/bad/, one fault each.

Each starts with records that draw a black rectangle over the top-left
quarter of the 640 x 480 space, so a test can see that playback got as far as
the fault and no further."""
import struct
from pathlib import Path

BAD = Path(__file__).resolve().parent.parent / "bad"


def record(function, *words, size=None):
    size = 3 + len(words) if size is None else size
    return struct.pack("<IH", size, function) + struct.pack(f"<{len(words)}H", *[w & 0xFFFF for w in words])


def metafile(*records, objects=1):
    body = b"".join(records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, objects, 64, 0)
    return header + body


START = [
    record(0x02FC, 0, 0, 0, 0),         # CreateBrushIndirect: black, object 0
    record(0x012D, 0),                  # SelectObject 0
    record(0x041B, 240, 320, 0, 0),     # Rectangle(0, 0, 320, 240)
]
EOF_RECORD = record(0)


def dib(width, height, bits, payload):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, 0, 0)
    return header + b"\0" * (4 * (1 << bits)) + payload


def stretch_dib(packed):
    words = struct.unpack(f"<{len(packed) // 2}H", packed)
    return record(0x0F43, 0x0020, 0x00CC, 0, 480, 640, 0, 0, 480, 640, 0, 0, *words)


CASES = {
    "record-size-past-end.wmf": START + [record(0x041B, 1, 2, 3, 4, size=0x7FFFFFFF)],
    "record-size-zero.wmf": START + [record(0x041B, size=0)],
    "polygon-count-huge.wmf": START + [record(0x0324, 0xFFFF, 10, 10, 20, 20)],
    "polypolygon-counts-past-points.wmf": START + [record(0x0538, 2, 3, 0x7FFF, 0, 0, 5, 5)],
    "object-index-out-of-range.wmf": START + [record(0x012D, 40)],
    "text-count-past-record.wmf": START + [record(0x0521, 0x4000, 0x4141)],
    "palette-count-past-record.wmf": START + [record(0x00F7, 0x300, 0xFFFF, 0, 0)],
    "font-record-cut-short.wmf": START + [record(0x02FB, 16, 0, 0)],
    "pen-style-unknown.wmf": START + [record(0x02FA, 7, 1, 0, 0, 0)],  # PS_USERSTYLE
    "dib-rows-past-record.wmf": START + [stretch_dib(dib(640, 480, 8, b"\0" * 64))],
    "dib-header-size-huge.wmf": START + [stretch_dib(struct.pack("<I", 0xFFFFFFF0) + b"\0" * 60)],
}

for name, records in CASES.items():
    (BAD / name).write_bytes(metafile(*records, EOF_RECORD))
(BAD / "header-only-half.wmf").write_bytes(metafile(EOF_RECORD)[:12])
(BAD / "placeable-header-only.wmf").write_bytes(
    struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, 0, 0, 640, 480, 96, 0, 0x5411))
