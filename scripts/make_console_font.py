#!/usr/bin/python3
"""Makes the HII package list that gives the text console the characters of the nine languages, from GNU Unifont.

A character that a catalogue uses and Unifont lacks stops the build.
"""

import argparse
from pathlib import Path

from firmware import hii, repertoire, tool

UNIFONT = Path("/usr/share/unifont/unifont.hex")
ROWS = 16
# Puts Unifont's baseline on that of the console's own letters.
ROWS_ABOVE = 1


def read_bitmaps(path):
    """Maps characters to their rows of pixels, one byte a row for a narrow glyph and two for a wide one."""
    if not path.exists():
        raise tool.InputError(path, None, "font not found; install unifont")
    fields = (line.split(":") for line in path.read_text().splitlines())
    return {chr(int(code, 16)): bytes.fromhex(rows) for code, rows in fields}


def cells(bitmap):
    """The glyph as one or two console cells, from the left."""
    count = len(bitmap) // ROWS
    return [(bytes(ROWS_ABOVE) + bitmap[index::count]).ljust(hii.GLYPH_HEIGHT, b"\0") for index in range(count)]


def collect_glyphs(bitmaps, uses):
    for character, use in uses.items():
        if character not in bitmaps:
            raise use.missing(character, "the console font")
    wanted = {*repertoire.ALPHABETS, *uses}
    return {character: cells(bitmaps[character]) for character in wanted if not character.isascii()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("folders", nargs="+", help="where to look for catalogues")
    parser.add_argument("--guid", required=True, help="the package list's GUID")
    arguments = parser.parse_args()
    glyphs = collect_glyphs(read_bitmaps(UNIFONT), repertoire.find_uses(arguments.folders))
    tool.write_if_changed(arguments.output, hii.package_list(arguments.guid, [hii.simple_font_package(glyphs)]))


if __name__ == "__main__":
    tool.run(main)
