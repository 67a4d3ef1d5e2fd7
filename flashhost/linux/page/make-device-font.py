#!/usr/bin/env python3
"""Makes a device font the host page hands Ruffle: a face of a Debian font
with the letters courseware writes in, every glyph as it is in the full font.

Ruffle copies a device font whole into every player it makes, so the face
alone and fewer letters keep megabytes out of the web process: everything
below the CJK block (Latin, Greek, Cyrillic, punctuation, symbols), CJK
punctuation, the full-width forms, and every character of GB 2312 and of
Big5 (the Simplified and Traditional Chinese of older discs, kana among
them). Ruffle draws outlines and reads neither hinting nor glyph names, so
neither is kept.

Ruffle calls a face by its first Unicode family name. Without NAMEs the
font's own names are kept, in every language. With NAMEs the result is a
collection of one face per NAME, called by that name alone (the name
Windows gives the font it stands in for), all faces sharing one set of
glyphs; with one NAME it is a plain font file.

Usage: make-device-font.py FONT OUT [NAME...]
"""
import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.ttCollection import TTCollection

# The name records kept beside the new names: copyright, licence and its
# address, which the font's licence asks to travel with it.
KEPT_NAME_IDS = (0, 13, 14)


def in_older_chinese_sets(code_point):
    for encoding in ("gb2312", "big5"):
        try:
            chr(code_point).encode(encoding)
            return True
        except UnicodeEncodeError:
            pass
    return False


def kept(code_point):
    return (code_point < 0x2E80 or 0x3000 <= code_point <= 0x303F
            or 0xFF00 <= code_point <= 0xFFEF or in_older_chinese_sets(code_point))


def subset_font(source):
    font = TTFont(source, fontNumber=0)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = ["*"]
    options.legacy_kern = True
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False
    options.recalc_bounds = False
    options.prune_unicode_ranges = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for c in font.getBestCmap() if kept(c)])
    subsetter.subset(font)
    return font


def name_table(font, name):
    table = newTable("name")
    table.names = []
    for record in font["name"].names:
        if record.nameID in KEPT_NAME_IDS and record.platformID == 3 and record.langID == 0x409:
            table.setName(record.toUnicode(), record.nameID, 3, 1, 0x409)
    table.setName(name, 1, 3, 1, 0x409)
    table.setName("Regular", 2, 3, 1, 0x409)
    table.setName(name, 4, 3, 1, 0x409)
    return table


def face_named(font, name):
    face = TTFont()
    face.setGlyphOrder(font.getGlyphOrder())
    for tag in font.keys():
        if tag != "GlyphOrder":
            face[tag] = font[tag]
    face["name"] = name_table(font, name)
    return face


def main(source, target, names):
    font = subset_font(source)
    # Not read by Ruffle; fontTools cannot subset it either.
    for tag in ("mort", "vhea", "vmtx"):
        if tag in font:
            del font[tag]
    if not names:
        font.save(target)
    elif len(names) == 1:
        face_named(font, names[0]).save(target)
    else:
        collection = TTCollection()
        collection.fonts = [face_named(font, name) for name in names]
        collection.save(target, shareTables=True)


if __name__ == "__main__":
    # fontTools reports the Arphic fonts' padded glyph table and the tables
    # it drops; neither changes a glyph.
    logging.basicConfig(level=logging.ERROR)
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
