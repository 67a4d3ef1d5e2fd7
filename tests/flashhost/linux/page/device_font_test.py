#!/usr/bin/env python3
"""The device font served to Ruffle draws what the whole font draws: every
character of GB 2312 and Big5 and every letter below the CJK block has the
same glyph (outline and advance) as in the regular face of the full font,
and the family names Ruffle looks fonts up by are all there.

Usage: device_font_test.py FULL.ttc SERVED.ttf
"""
import sys

from fontTools.ttLib import TTFont


def encodable(code_point, encoding):
    try:
        chr(code_point).encode(encoding)
        return True
    except UnicodeEncodeError:
        return False


def names(font):
    return {(r.nameID, r.platformID, r.langID, r.toUnicode()) for r in font["name"].names
            if r.nameID in (1, 4)}


def main(full_path, served_path):
    full = TTFont(full_path, fontNumber=0)
    served = TTFont(served_path)
    problems = []
    if names(full) != names(served):
        problems.append("family names differ: %s" % sorted(names(full) ^ names(served)))
    full_map, served_map = full.getBestCmap(), served.getBestCmap()
    wanted = [c for c in full_map
              if c < 0x2E80 or encodable(c, "gb2312") or encodable(c, "big5")]
    full_glyphs, served_glyphs = full["glyf"], served["glyf"]
    for code_point in wanted:
        name = served_map.get(code_point)
        if name is None:
            problems.append("U+%04X is missing" % code_point)
            continue
        full_name = full_map[code_point]
        a, b = full_glyphs[full_name], served_glyphs[name]
        a.expand(full_glyphs)
        b.expand(served_glyphs)
        same = (a.getCoordinates(full_glyphs)[0] == b.getCoordinates(served_glyphs)[0]
                and full["hmtx"][full_name] == served["hmtx"][name])
        if not same:
            problems.append("U+%04X is drawn differently" % code_point)
    for key in ("unitsPerEm",):
        if full["head"].__dict__[key] != served["head"].__dict__[key]:
            problems.append("head.%s differs" % key)
    for key in ("ascent", "descent", "lineGap"):
        if getattr(full["hhea"], key) != getattr(served["hhea"], key):
            problems.append("hhea.%s differs" % key)
    for problem in problems[:20]:
        print(problem)
    print("%d characters checked, %d problems" % (len(wanted), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
