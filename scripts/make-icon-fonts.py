#!/usr/bin/python3
"""Turns the Material Icons web fonts (WOFF) into TrueType files that Qt loads.

An icon is drawn by writing its name in the font: the font's ligatures turn the name into
one glyph. Every variant gets a family of its own ("Material Icons Filled", ...): the filled
font calls itself "Material Icons", the name of the Debian package's older font, which fontconfig
would pick (and decompress from WOFF2) in place of ours.

usage: make-icon-fonts.py <iconfont dir> <out dir> <variant> [<variant> ...]
  variant: filled, outlined or round (files material-icons[-<variant>].woff)
"""
import os
import sys

from fontTools.ttLib import TTFont


def main():
    source_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for variant in sys.argv[3:]:
        name = "material-icons" if variant == "filled" else f"material-icons-{variant}"
        font = TTFont(os.path.join(source_dir, name + ".woff"))
        font.flavor = None
        family = f"Material Icons {variant.capitalize()}"
        names = font["name"]
        for record in names.names:
            if record.nameID in (1, 16):
                names.setName(family, record.nameID, record.platformID, record.platEncID,
                              record.langID)
            elif record.nameID == 4:
                names.setName(f"{family} Regular", record.nameID, record.platformID,
                              record.platEncID, record.langID)
            elif record.nameID == 6:
                names.setName(f"MaterialIcons{variant.capitalize()}-Regular", record.nameID,
                              record.platformID, record.platEncID, record.langID)
        font.save(os.path.join(out_dir, f"MaterialIcons-{variant.capitalize()}.ttf"))


if __name__ == "__main__":
    main()
