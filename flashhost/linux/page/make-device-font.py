#!/usr/bin/env python3
"""Makes the device font the host page hands Ruffle: the regular face of
WenQuanYi Micro Hei with the letters courseware writes in, every glyph as it
is in the full font.

Ruffle copies a device font whole into every player it makes, so the face
alone and fewer letters keep megabytes out of the web process: everything
below the CJK block (Latin, Greek, Cyrillic, punctuation, symbols), CJK
punctuation, the full-width forms, and every character of GB 2312 and of
Big5 (the Simplified and Traditional Chinese of older discs, kana among
them). Names are kept in every language: Ruffle calls the font by its first
Unicode family name. Ruffle draws outlines and reads neither hinting nor
glyph names, so neither is kept.

Usage: make-device-font.py FONT.ttc OUT.ttf
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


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


def main(source, target):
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
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
