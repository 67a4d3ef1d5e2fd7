#!/usr/bin/env python3
"""Draws the demo course's cover band, a picture the course menu loads from the disc.

make-cover.py OUT.png writes a 944 x 100 PNG: an orange band with a row of
book spines. Its orange is found nowhere else on the menu, so a look at the
screen tells whether the picture arrived.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 944, 100
ORANGE = (0xEF, 0x6C, 0x00)
SPINES = [(0xFF, 0xF3, 0xE0), (0xFF, 0xCC, 0x80), (0xFF, 0xE0, 0xB2)]


def colour(x, y):
    # Book spines stand at the right end; the band is plain orange elsewhere.
    if 600 <= x < 916 and 15 <= y < 85:
        slot = (x - 600) // 28
        if (x - 600) % 28 < 20:
            return SPINES[slot % len(SPINES)]
    return ORANGE


def png():
    raw = bytearray()
    for y in range(HEIGHT):
        raw.append(0)
        for x in range(WIDTH):
            raw += bytes(colour(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(png())
