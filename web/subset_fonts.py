"""Cuts the browser's fonts down to the characters the game can draw: printable ASCII, the
Azerbaijani alphabet, and every other character in a string of the game's sources and of its
translations in po/ (so a new text or language brings its letters along). Hinting and kerning stay, so text looks as on a desktop.

    python3 web/subset_fonts.py SOURCE_ROOT OUT_DIR FONT...
"""
import glob
import logging
import os
import re
import sys

from fontTools import subset

ALPHABET = "ƏəĞğİıÖöŞşÜüÇç"
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(ALPHABET)
    for pattern in ("draw/*.cpp", "draw/*.h", "screens/*.cpp", "screens/*.h",
                    "play/*.cpp", "play/*.h", "app/*.cpp", "app/*.h", "po/*.po"):
        for path in glob.glob(os.path.join(root, pattern)):
            with open(path, encoding="utf-8") as f:
                for text in STRING.findall(f.read()):
                    chars.update(c for c in text if ord(c) > 0x7F)
    return "".join(sorted(chars))


def main():
    root, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops on purpose
    text = characters(root)
    os.makedirs(out, exist_ok=True)
    for font in fonts:
        options = subset.Options()
        options.name_IDs = ["*"]  # the fonts' names and licence notices stay
        options.name_languages = ["*"]
        options.notdef_outline = True
        loaded = subset.load_font(font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(loaded)
        subset.save_font(loaded, os.path.join(out, os.path.basename(font)), options)


if __name__ == "__main__":
    main()
