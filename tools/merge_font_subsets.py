#!/usr/bin/env python3
"""Joins the subset files a web font package ships (such as latin and latin-ext) into one
TrueType file, so that every letter of a language, Hungarian's ő and ű included, comes from the
same face.

    merge_font_subsets.py OUTPUT.ttf SUBSET.woff2 [SUBSET.woff2 ...]

The first subset that maps a character wins. Needs fontTools with Brotli support
(Debian: python3-fonttools python3-brotli); only used when the fonts are refreshed.

assets/fonts/PlusJakartaSans/ was made from @fontsource/plus-jakarta-sans 5.3.0, per weight W:
    merge_font_subsets.py PlusJakartaSans-NAME.ttf \\
        files/plus-jakarta-sans-latin-W-normal.woff2 files/plus-jakarta-sans-latin-ext-W-normal.woff2
"""
import sys
import tempfile
from pathlib import Path

from fontTools.merge import Merger
from fontTools.ttLib import TTFont


def main(output, subsets):
    with tempfile.TemporaryDirectory() as folder:
        # The merger reads plain TrueType only.
        plain = []
        for index, subset in enumerate(subsets):
            font = TTFont(subset)
            font.flavor = None
            path = Path(folder) / f"subset{index}.ttf"
            font.save(path)
            plain.append(str(path))
        Merger().merge(plain).save(output)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
