#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/ from the fixtures:
tests/bad/, tests/bad/slow/ and tests/wmf/ for the readers, data/vexolw.cfg
for the settings file, data/samples/ for depth bitmaps and textures. Run it
again when a fixture changes; the seeds are kept small so that the fuzzers
stay fast."""
import shutil
import struct
import subprocess
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
CORPUS = TOP / "fuzz" / "corpus"
BAD = TOP / "tests" / "bad"
PLACEABLE_KEY = b"\xd7\xcd\xc6\x9a"


def fresh(target):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def read_bmp(path):
    """(width, height, bits, colour table bytes, rows bottom-up) of an info-header BMP."""
    data = path.read_bytes()
    size, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    used = struct.unpack_from("<I", data, 46)[0] or (1 << bits)
    table = data[14 + size:14 + size + 4 * used]
    row_bytes = ((width * bits + 31) // 32) * 4
    offset = 14 + size + 4 * used
    rows = [data[offset + y * row_bytes:offset + (y + 1) * row_bytes] for y in range(height)]
    return width, height, bits, table, rows


def pixel(row, bits, x):
    return row[x] if bits == 8 else (row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15


def shrunk_pixels(path, width, height):
    """The picture sampled down to width x height, as rows of colour indexes."""
    w, h, bits, table, rows = read_bmp(path)
    return table, bits, [[pixel(rows[y * h // height], bits, x * w // width) for x in range(width)]
                         for y in range(height)]


def pack_rows(pixels, bits):
    out = b""
    for row in pixels:
        if bits == 8:
            packed = bytes(row)
        else:
            padded = row + [0] * (len(row) % 2)
            packed = bytes(padded[i] << 4 | padded[i + 1] for i in range(0, len(padded), 2))
        out += packed + b"\0" * (-len(packed) % 4)
    return out


def packed_dib(pixels, bits, table):
    height, width = len(pixels), len(pixels[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, len(table) // 4, 0)
    return header + table + pack_rows(pixels, bits)


def bmp_file(dib):
    table_end = 40 + struct.unpack_from("<I", dib, 32)[0] * 4
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14 + table_end) + dib


def parameter_lines():
    text = (TOP / "data" / "vexolw.cfg").read_bytes().split(b"\r\n")
    return text[0], text[1], [line for line in text[2:] if line[:2] in (b"2,", b"3,", b"4,", b"5,")]


def numbers(line):
    return [int(field) for field in line.split(b",") if field.strip(b" -").isdigit()]


def le16(values):
    return struct.pack(f"<{len(values)}H", *[v & 0xFFFF for v in values])


# --- readers of files ----------------------------------------------------------

def bmp_seeds():
    folder = fresh("bmp_file")
    for path in sorted(BAD.glob("*.bmp")):
        shutil.copy(path, folder / path.name)
    table, bits, pixels = shrunk_pixels(TOP / "data" / "samples" / "domes.bmp", 37, 23)
    (folder / "domes-small-4bit.bmp").write_bytes(bmp_file(packed_dib(pixels, bits, table)))
    table8 = b"".join(struct.pack("<BBBB", 12 * i, 12 * i, 12 * i, 0) for i in range(20))
    eight = [[(v + x) % 20 for x, v in enumerate(row)] for row in pixels]
    (folder / "domes-small-8bit-20-colours.bmp").write_bytes(bmp_file(packed_dib(eight, 8, table8)))


def wmf_seeds():
    placeable, plain = fresh("wmf_file"), fresh("wmf_playback")
    fixtures = [BAD, BAD / "slow", TOP / "tests" / "wmf"]
    for path in [path for folder in fixtures for path in sorted(folder.glob("*.wmf"))]:
        data = path.read_bytes()
        shutil.copy(path, placeable / path.name)
        (plain / path.name).write_bytes(data[22:] if data.startswith(PLACEABLE_KEY) else data)


def settings_seeds():
    folder = fresh("settings_file")
    shutil.copy(TOP / "data" / "vexolw.cfg", folder / "vexolw.cfg")
    first, second, records = parameter_lines()
    for kind in b"2345":
        chosen = [line for line in records if line[0] == kind][:3]
        (folder / f"kind-{chr(kind)}.cfg").write_bytes(b"\r\n".join([first, second] + chosen) + b"\r\n")


# --- generators ----------------------------------------------------------------

def generator_prefix(params, width, height, depth_width, depth_height):
    return le16(params + [width, height, depth_width - 1, depth_height - 1])


def generator_inputs():
    """(name, common input) pairs: the parameter line with each filter record
    applied, over a small copy of the sample depth picture."""
    first, _, records = parameter_lines()
    params = numbers(first)[:20] + [32, 1]  # textureStereoBase, textureAdjust
    _, _, depth_pixels = shrunk_pixels(TOP / "data" / "samples" / "domes.bmp", 64, 48)
    depth = pack_rows(depth_pixels, 4)
    filters = [numbers(line)[1:] for line in records if line.startswith(b"3,")]
    inputs = []
    for i, values in enumerate(filters[:6]):
        p = list(params)
        p[6:17] = values[:11]
        p[5] = 40 + 20 * i  # stereoBase
        p[17] = 10 + i % 3  # depth and marks
        p[4] = i % 2  # viewing method
        inputs.append((f"filter-{i}", generator_prefix(p, 96 + i, 60, 64, 48) + depth))
    return inputs


def filter_seeds():
    folder = fresh("filter_stereogram")
    for i, (name, common) in enumerate(generator_inputs()):
        colour_count, eight_bits = (16, 0) if i % 2 == 0 else (241, 1)
        (folder / f"{name}.bin").write_bytes(common + le16([colour_count, eight_bits, 1234]))


def texture_seeds():
    folder = fresh("texture_stereogram")
    table, bits, pixels = shrunk_pixels(TOP / "data" / "samples" / "domes.bmp", 32, 20)
    textures = [("4bit", packed_dib(pixels, bits, table))]
    table8 = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(256))
    textures.append(("8bit", packed_dib([[(v * 16 + x) % 256 for x, v in enumerate(row)]
                                          for row in pixels], 8, table8)))
    for i, (name, common) in enumerate(generator_inputs()[:4]):
        label, texture = textures[i % 2]
        (folder / f"{name}-{label}-texture.bin").write_bytes(common + texture)


# ImageMagick output types and the image target each seeds, made from a
# 24 x 16 grey version of a sample picture.
IMAGE_SEEDS = {
    "png_image": ["png8:grey8.png", "png48:colour16.png", "png32:alpha.png", "png8:indexed.png"],
    "jpeg_image": ["jpg:grey.jpg", "jpg:colour.jpg"],
    "netpbm_image": ["pgm:grey.pgm", "ppm:colour.ppm", "pam:alpha.pam"],
    "bmp_image": ["bmp3:colour24.bmp", "bmp:colour32.bmp"],
}


def image_seeds():
    sample = TOP / "data" / "samples" / "domes.bmp"
    for target, outputs in IMAGE_SEEDS.items():
        folder = fresh(target)
        for output in outputs:
            kind, name = output.split(":")
            extra = ["-depth", "16"] if "16" in name else []
            if "alpha" in name:
                extra += ["-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel"]
            if name.startswith("grey"):
                extra += ["-colorspace", "Gray"]
            subprocess.run(["/usr/bin/convert", str(sample), "-resize", "24x16!"] + extra +
                           [f"{kind}:{folder / name}"], check=True)
    # Run-length coded and top-down BMP files, which ImageMagick makes only
    # for some pictures: the fixtures of the test files stand in.
    for bad in sorted(BAD.glob("*.bmp")):
        shutil.copy(bad, CORPUS / "bmp_image" / bad.name)
    for bad in sorted(BAD.glob("image-*")):
        target = {".png": "png_image", ".jpg": "jpeg_image", ".pgm": "netpbm_image",
                  ".ppm": "netpbm_image", ".pam": "netpbm_image", ".bmp": "bmp_image"}[bad.suffix]
        shutil.copy(bad, CORPUS / target / bad.name)


bmp_seeds()
wmf_seeds()
settings_seeds()
filter_seeds()
texture_seeds()
image_seeds()
