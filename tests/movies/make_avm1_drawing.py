#!/usr/bin/env python3
"""Writes the small AVM1 movies the drawing tests play, free of any
compiler's own code (haxe's start-up code names filters, for its trace
field), so that the page reads in them only what each draws:

  Still.swf   a still page: "Quick brown fox" in Arial, 40 pixels, black on
              white at (20, 20), unscaled from the top-left; reports "still:up"
  Shell.swf   draws nothing itself, unscaled from the top-left, and loads
              Lesson.swf into level 1 by its name; reports "shell:up"
  Lesson.swf  a blue square at (40..80, 40..80) with a red drop shadow 70
              pixels to its right, (110..150, 40..80), in a PlaceObject3

Usage: make_avm1_drawing.py FOLDER
"""
import os
import struct
import sys

from make_avm1_probe import (CALL_METHOD, END, GET_VARIABLE, POP, STOP, external_interface, push,
                             rect, tag)

SET_MEMBER = b"\x4f"


class Bits:
    def __init__(self):
        self.text = ""

    def put(self, value, count):
        self.text += format(value & ((1 << count) - 1), "0%db" % count) if count else ""

    def signed_size(self, *values):
        return max(2, max(abs(v).bit_length() + 1 for v in values))

    def bytes(self):
        self.text += "0" * (-len(self.text) % 8)
        return int(self.text, 2).to_bytes(len(self.text) // 8, "big") if self.text else b""


def translate(x_twips, y_twips):
    bits = Bits()
    bits.put(0, 1)  # no scale
    bits.put(0, 1)  # no rotation
    size = bits.signed_size(x_twips, y_twips)
    bits.put(size, 5)
    bits.put(x_twips, size)
    bits.put(y_twips, size)
    return bits.bytes()


def square(shape_id, left, top, side, rgb):
    """DefineShape: a square in one solid colour, in twips."""
    bounds = Bits()
    bounds.put(16, 5)
    for v in (left, left + side, top, top + side):
        bounds.put(v, 16)
    body = struct.pack("<H", shape_id) + bounds.bytes()
    body += b"\x01\x00" + bytes(rgb) + b"\x00"  # one solid fill, no line style
    records = Bits()
    records.put(1, 4)  # fill style bits
    records.put(0, 4)  # line style bits
    # Move to the corner with fill style 0 set.
    records.put(0b000011, 6)
    size = records.signed_size(left, top)
    records.put(size, 5)
    records.put(left, size)
    records.put(top, size)
    records.put(1, 1)
    for vertical, delta in ((False, side), (True, side), (False, -side), (True, -side)):
        size = records.signed_size(delta)
        records.put(0b11, 2)  # an edge, straight
        records.put(size - 2, 4)
        records.put(0, 1)  # not a general line
        records.put(1 if vertical else 0, 1)
        records.put(delta, size)
    records.put(0, 6)  # end of shape
    return tag(2, body + records.bytes())


def unscaled():
    """Stage.scaleMode = "noScale"; Stage.align = "TL": a movie pixel is a
    screen pixel from the window's top-left."""
    return (push("Stage") + GET_VARIABLE + push("scaleMode", "noScale") + SET_MEMBER +
            push("Stage") + GET_VARIABLE + push("align", "TL") + SET_MEMBER)


def report(name):
    return push(name, 1) + external_interface() + push("call") + CALL_METHOD + POP


def movie(tags, version=8):
    body = rect(800 * 20, 600 * 20) + struct.pack("<HH", 30 << 8, 1)
    body += tag(69, struct.pack("<I", 0))  # FileAttributes: AVM1
    body += tag(9, b"\xff\xff\xff")  # white background
    body += b"".join(tags)
    body += tag(1, b"") + tag(0, b"")  # ShowFrame, End
    return b"FWS" + bytes([version]) + struct.pack("<I", 8 + len(body)) + body


def still():
    font = struct.pack("<HBB", 1, 0, 0) + bytes([5]) + b"Arial" + struct.pack("<H", 0)
    bounds = Bits()
    bounds.put(16, 5)
    for v in (0, 760 * 20, 0, 60 * 20):
        bounds.put(v, 16)
    text = struct.pack("<H", 2) + bounds.bytes()
    # HasText, ReadOnly, HasTextColor, HasFont; NoSelect.
    text += bytes([0x80 | 0x08 | 0x04 | 0x01, 0x10])
    text += struct.pack("<HH", 1, 40 * 20) + b"\x00\x00\x00\xff" + b"\x00" + b"Quick brown fox\x00"
    place = bytes([0x06]) + struct.pack("<HH", 1, 2) + translate(20 * 20, 20 * 20)
    return movie([tag(48, font), tag(37, text), tag(26, place),
                  tag(12, STOP + unscaled() + report("still:up") + END)])


def shell():
    load = b"\x83" + struct.pack("<H", len(b"Lesson.swf\x00_level1\x00")) + b"Lesson.swf\x00_level1\x00"
    return movie([tag(12, STOP + unscaled() + load + report("shell:up") + END)])


def lesson():
    shadow = b"\x01\x00"  # one filter: a drop shadow
    shadow += b"\xff\x00\x00\xff"  # red, opaque
    shadow += struct.pack("<IIiI", 4 << 16, 4 << 16, 0, 70 << 16)  # blur, angle, distance
    shadow += struct.pack("<H", 1 << 8) + bytes([0x20 | 1])  # strength 1; composite, 1 pass
    place = bytes([0x06, 0x01]) + struct.pack("<HH", 1, 1) + translate(0, 0) + shadow
    return movie([square(1, 40 * 20, 40 * 20, 40 * 20, (0, 0, 255)), tag(70, place),
                  tag(12, STOP + END)])


def main():
    folder = sys.argv[1]
    for name, make in (("Still", still), ("Shell", shell), ("Lesson", lesson)):
        with open(os.path.join(folder, name + ".swf"), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
