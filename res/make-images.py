#!/usr/bin/env python3
"""Draws the program's pictures: the splash bitmap and the icon file.

make-images.py OUT_DIR writes OUT_DIR/splash.bmp (500 x 120, 24 bits,
bottom-up, 3780 pixels per metre) and OUT_DIR/tobrin.ico (256 x 256 PNG;
128, 64, 48, 32, 24, 16 in 256 colours; 48, 32, 16 in 16 colours).
"""
import struct
import sys
import zlib
from pathlib import Path

PIXELS_PER_METRE = 3780  # 96 dots per inch


def colour(x, y, w, h):
    """A blue disc with a white ring on a pale ground, as (r, g, b)."""
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / r
    if d > 0.98:
        return None  # transparent corner
    if d > 0.80:
        return (255, 255, 255)
    return (20, 70 + int(120 * (1 - d)), 200)


def splash_bmp():
    w, h = 500, 120
    row_size = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(w):
            band = (x * 255) // (w - 1)
            r, g, b = 30 + band // 4, 60 + band // 3, 120 + band // 2
            if 40 <= y < 80 and 20 <= x < 100:
                r, g, b = 250, 250, 250
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), PIXELS_PER_METRE,
                       PIXELS_PER_METRE, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def png(size):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            c = colour(x, y, size, size)
            raw += bytes(c + (255,)) if c else b"\0\0\0\0"

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def palette_dib(size, bits):
    """An icon image with a palette of 2**bits colours and its AND mask."""
    palette = [(0, 0, 0), (255, 255, 255)]
    palette += [(20, 70 + (120 * i) // 13, 200) for i in range(14)]
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))

    cache = {}

    def index(c):
        if c not in cache:
            cache[c] = nearest(c)
        return cache[c]

    def nearest(c):
        return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in
                                                          zip(palette[i], c)))

    xor_row = ((size * bits + 31) // 32) * 4
    and_row = ((size + 31) // 32) * 4
    xor, mask = bytearray(), bytearray()
    for y in range(size - 1, -1, -1):
        indices, transparent = [], []
        for x in range(size):
            c = colour(x, y, size, size)
            indices.append(index(c) if c else 0)
            transparent.append(c is None)
        row = bytearray()
        if bits == 8:
            row += bytes(indices)
        else:
            for i in range(0, size, 2):
                row.append((indices[i] << 4) | (indices[i + 1] if i + 1 < size else 0))
        xor += row + b"\0" * (xor_row - len(row))
        m = bytearray(and_row)
        for x, t in enumerate(transparent):
            if t:
                m[x // 8] |= 0x80 >> (x % 8)
        mask += m
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(xor) + len(mask), 0,
                       0, 0, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return info + pal + bytes(xor) + bytes(mask)


def icon_file():
    images = [(256, 32, png(256))]
    images += [(s, 8, palette_dib(s, 8)) for s in (128, 64, 48, 32, 24, 16)]
    images += [(s, 4, palette_dib(s, 4)) for s in (48, 32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data),
                           offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "splash.bmp").write_bytes(splash_bmp())
    (out / "tobrin.ico").write_bytes(icon_file())


if __name__ == "__main__":
    main()
