#!/usr/bin/env python3
"""Makes the sample texture tiles in data/texture/ as 4- and 8-bit BMP files.

Every tile repeats without a seam both across and down, because a texture
stereogram lays it out side by side and one above the other. The noise is
seeded, so the files come out the same on every run.
"""
import math
import os
import random
import struct


def write_bmp(path, pixels, palette, bits):
    height, width = len(pixels), len(pixels[0])
    entries = 1 << bits
    palette = palette + [(0, 0, 0)] * (entries - len(palette))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    row_bytes = ((width + 7) // 8 * 4) if bits == 4 else ((width + 3) // 4 * 4)
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(width):
            v = pixels[y][x]
            if bits == 8:
                row[x] = v
            else:
                row[x // 2] |= v << 4 if x % 2 == 0 else v
        rows += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, 0, 0)
    offset = 14 + len(info) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + table + rows)


class PeriodicNoise:
    """Smooth value noise on a lattice that wraps around every period cells."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(self, u, v):
        p = self.period
        x0, y0 = math.floor(u), math.floor(v)
        fx, fy = u - x0, v - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.values[y0 % p][x0 % p]
        b = self.values[y0 % p][(x0 + 1) % p]
        c = self.values[(y0 + 1) % p][x0 % p]
        d = self.values[(y0 + 1) % p][(x0 + 1) % p]
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy


def fbm(seed, size, octaves, base):
    """Fractal noise 0..1 over a size x size tile, seamless, base cells across."""
    layers = [PeriodicNoise(seed + i, base << i) for i in range(octaves)]
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            total, weight, norm = 0.0, 1.0, 0.0
            for i, layer in enumerate(layers):
                cells = base << i
                total += weight * layer.at(x * cells / size, y * cells / size)
                norm += weight
                weight *= 0.5
            row.append(total / norm)
        out.append(row)
    return out


def ramp(stops, count):
    """count colours interpolated through the (position, (r, g, b)) stops."""
    colours = []
    for i in range(count):
        t = i / (count - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                f = (t - p0) / (p1 - p0) if p1 > p0 else 0
                colours.append(tuple(int(a + (b - a) * f) for a, b in zip(c0, c1)))
                break
    return colours


def quantize(field, count):
    lo = min(min(r) for r in field)
    hi = max(max(r) for r in field)
    span = (hi - lo) or 1
    return [[min(count - 1, int((v - lo) / span * count)) for v in row] for row in field]


def stone(size=128):
    n = fbm(11, size, 5, 4)
    cracks = fbm(12, size, 3, 3)
    field = [[n[y][x] - (0.35 if abs(cracks[y][x] - 0.5) < 0.02 else 0) for x in range(size)]
             for y in range(size)]
    palette = ramp([(0, (45, 40, 38)), (0.5, (128, 118, 104)), (1, (215, 205, 185))], 200)
    return quantize(field, 200), palette, 8


def wood(size=128):
    n = fbm(21, size, 4, 4)
    field = []
    for y in range(size):
        row = []
        for x in range(size):
            # Rings across the tile, an whole number of them so the tile repeats.
            t = (x / size) * 6 + n[y][x] * 1.6
            row.append(0.5 + 0.5 * math.sin(2 * math.pi * t))
        field.append(row)
    palette = ramp([(0, (92, 52, 22)), (0.6, (160, 102, 52)), (1, (222, 170, 110))], 180)
    return quantize(field, 180), palette, 8


def marble(size=128):
    n = fbm(31, size, 5, 4)
    field = [[abs(math.sin(2 * math.pi * (x + y) / size * 2 + n[y][x] * 7)) for x in range(size)]
             for y in range(size)]
    palette = ramp([(0, (70, 80, 110)), (0.25, (190, 195, 210)), (1, (248, 248, 245))], 220)
    return quantize(field, 220), palette, 8


def water(size=96):
    n = fbm(41, size, 4, 3)
    field = [[0.5 + 0.25 * math.sin(2 * math.pi * (y / size * 4 + n[y][x] * 1.5)) +
              0.25 * math.sin(2 * math.pi * (x / size * 3 + n[x][y])) for x in range(size)]
             for y in range(size)]
    palette = ramp([(0, (5, 30, 80)), (0.5, (30, 110, 180)), (1, (190, 235, 255))], 160)
    return quantize(field, 160), palette, 8


def leaves(size=128):
    rng = random.Random(51)
    palette = [(12, 40, 12), (20, 60, 18), (28, 82, 24), (40, 104, 30), (58, 126, 38),
               (80, 146, 46), (108, 166, 58), (140, 184, 76), (176, 204, 100), (96, 80, 30),
               (70, 56, 22), (130, 110, 40)]
    pixels = [[0] * size for _ in range(size)]
    for _ in range(260):
        cx, cy = rng.uniform(0, size), rng.uniform(0, size)
        length, breadth = rng.uniform(9, 20), rng.uniform(3.5, 7)
        angle = rng.uniform(0, math.pi)
        shade = rng.randrange(1, 9)
        ca, sa = math.cos(angle), math.sin(angle)
        r = int(length) + 1
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                u = (dx * ca + dy * sa) / length
                v = (-dx * sa + dy * ca) / breadth
                if u * u + v * v < 1:
                    vein = abs(v) < 0.12
                    pixels[int(cy + dy) % size][int(cx + dx) % size] = 10 if vein else \
                        max(1, min(8, shade + (1 if u > 0.3 else 0)))
    return pixels, palette, 4


def fabric(size=64):
    palette = [(40, 20, 60), (70, 35, 100), (100, 55, 140), (140, 90, 175), (190, 150, 210),
               (120, 20, 40), (170, 40, 60), (210, 90, 100), (240, 170, 170), (30, 30, 30)]
    rng = random.Random(61)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            over = ((x // 4) + (y // 4)) % 2 == 0  # which thread lies on top
            along = (y % 4) if over else (x % 4)
            base = 1 if over else 6
            shade = base + [0, 2, 3, 1][along] + (1 if rng.random() < 0.08 else 0)
            row.append(min(shade, 8) if base == 6 else min(shade, 4))
        pixels.append(row)
    return pixels, palette, 4


def noise(size=100):
    rng = random.Random(71)
    palette = ramp([(0, (20, 20, 20)), (0.5, (230, 80, 40)), (1, (250, 240, 200))], 16)
    return [[rng.randrange(16) for _ in range(size)] for _ in range(size)], palette, 4


def stars(size=128):
    rng = random.Random(81)
    palette = [(4, 6, 24), (10, 14, 44), (18, 24, 66), (36, 40, 90), (80, 90, 140),
               (150, 160, 210), (230, 230, 255), (255, 240, 180), (255, 200, 140)]
    haze = fbm(82, size, 4, 4)
    pixels = [[min(3, int(haze[y][x] * 4)) for x in range(size)] for y in range(size)]
    for _ in range(170):
        x, y = rng.randrange(size), rng.randrange(size)
        bright = rng.choice([4, 5, 5, 6, 6, 7, 8])
        pixels[y][x] = bright
        if bright >= 6 and rng.random() < 0.4:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                pixels[(y + dy) % size][(x + dx) % size] = 4
    return pixels, palette, 4


TILES = {
    "stone.bmp": stone, "wood.bmp": wood, "marble.bmp": marble, "water.bmp": water,
    "leaves.bmp": leaves, "fabric.bmp": fabric, "noise.bmp": noise, "stars.bmp": stars,
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "texture")
    os.makedirs(out, exist_ok=True)
    for name, make in TILES.items():
        pixels, palette, bits = make()
        write_bmp(os.path.join(out, name), pixels, palette, bits)


if __name__ == "__main__":
    main()
