#!/usr/bin/python3
"""The browser build's text font: a subset of the full font holding the characters the game shows.

  font-subset.py FULL.ttf OUT.ttf SOURCE_DIR

Kept: printable ASCII, Latin-1, general punctuation, arrows, the minus sign, and every other
character written in the project's level data or the game's sources. Anything else is drawn in the
full font, which the page fetches only when a string needs it. The output is byte-identical for
the same input (no timestamp is written).
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203A), (0x2190, 0x21FF), (0x2212, 0x2212)]


def used_characters(source):
    chars = set()
    for folder, suffixes in (("assets", {".json"}), ("src", {".cpp", ".h"})):
        for path in sorted((source / folder).rglob("*")):
            if path.suffix in suffixes and path.is_file():
                chars.update(ord(c) for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7E)
    return chars


def main():
    full, out, source = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    unicodes = set(used_characters(source))
    for lo, hi in RANGES:
        unicodes.update(range(lo, hi + 1))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(full, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    font.save(out)


if __name__ == "__main__":
    main()
