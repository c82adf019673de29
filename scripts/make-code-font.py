#!/usr/bin/python3
"""Makes the code blocks' font: JetBrains Mono without ligatures.

Code shows the characters as typed, so the "calt" and "liga" features (where JetBrains Mono
keeps its ligatures, such as "!=" and "->") are taken out of the font's substitution table;
every other feature stays. The family becomes "JetBrains Mono NL", beside the original.

usage: make-code-font.py <JetBrainsMono-Style.ttf> <out.ttf>
"""
import sys

from fontTools.ttLib import TTFont

DROPPED = ("calt", "liga")
FAMILY_NAME_IDS = (1, 3, 4, 6, 16, 18)


def drop_features(font):
    if "GSUB" not in font:
        return
    table = font["GSUB"].table
    records = table.FeatureList.FeatureRecord
    kept = [i for i, r in enumerate(records) if r.FeatureTag not in DROPPED]
    remap = {old: new for new, old in enumerate(kept)}
    table.FeatureList.FeatureRecord = [records[i] for i in kept]
    table.FeatureList.FeatureCount = len(kept)
    for script in table.ScriptList.ScriptRecord:
        systems = [script.Script.DefaultLangSys] + [r.LangSys for r in script.Script.LangSysRecord]
        for system in systems:
            if system is None:
                continue
            system.FeatureIndex = [remap[i] for i in system.FeatureIndex if i in remap]
            system.FeatureCount = len(system.FeatureIndex)
            if system.ReqFeatureIndex != 0xFFFF:
                system.ReqFeatureIndex = remap.get(system.ReqFeatureIndex, 0xFFFF)


def rename(font):
    for record in font["name"].names:
        if record.nameID in FAMILY_NAME_IDS:
            record.string = (record.toUnicode()
                             .replace("JetBrains Mono", "JetBrains Mono NL")
                             .replace("JetBrainsMono", "JetBrainsMonoNL"))


def main():
    source, out = sys.argv[1], sys.argv[2]
    font = TTFont(source)
    drop_features(font)
    rename(font)
    font.save(out)


if __name__ == "__main__":
    main()
