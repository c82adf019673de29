#!/usr/bin/python3
"""Makes static instances of a variable font at exact "wght" axis values.

Qt cannot set a variable font's axes, so each weight the interface uses becomes a font of its
own, family "<Family> Q<axis>", regular style and normal nominal weight.

usage: make-font-instances.py <variable.ttf> <out dir> <family> <axis> [<axis> ...]
"""
import os
import sys

from fontTools.ttLib import TTFont
from fontTools.varLib import instancer


def rename(font, family, postscript):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (16, 17, 21, 22, 25):
            names.removeNames(nameID=record.nameID)
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(family, 1, platform, encoding, language)
        names.setName("Regular", 2, platform, encoding, language)
        names.setName(family, 4, platform, encoding, language)
        names.setName(postscript, 6, platform, encoding, language)
        names.setName(postscript + ";quorel", 3, platform, encoding, language)
    font["OS/2"].usWeightClass = 400
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b1100001) | 0b1000000  # REGULAR
    font["head"].macStyle = 0


def main():
    source, out_dir, family = sys.argv[1], sys.argv[2], sys.argv[3]
    axes = [int(a) for a in sys.argv[4:]]
    os.makedirs(out_dir, exist_ok=True)
    for axis in axes:
        font = TTFont(source)
        static = instancer.instantiateVariableFont(font, {"wght": axis})
        name = f"{family} Q{axis}"
        rename(static, name, f"{family}-Q{axis}")
        static.save(os.path.join(out_dir, f"{family}-{axis}.ttf"))


if __name__ == "__main__":
    main()
