#!/usr/bin/python3
"""Turns the Material Icons web fonts (WOFF) into TrueType files that Qt loads.

An icon is drawn by writing its name in the font: the font's ligatures turn the name into
one glyph.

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
        font.save(os.path.join(out_dir, f"MaterialIcons-{variant.capitalize()}.ttf"))


if __name__ == "__main__":
    main()
