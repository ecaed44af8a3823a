#!/usr/bin/python3
"""Makes the setup's TrueType fonts from Inter and Noto Sans CJK.

A text is drawn with one typeface and no fallback, so the fonts for running text hold every character that a catalogue
uses. A character that neither source has stops the build.
"""

import argparse
import functools
import hashlib
import io
from dataclasses import dataclass
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

from firmware import repertoire, tool

INTER = Path("/usr/share/fonts/opentype/inter")
NOTO = Path("/usr/share/fonts/opentype/noto")
FAMILY = "Marlo Sans"
UNITS_PER_EM = 1000
CURVE_TOLERANCE = 1.5

SYMBOLS = "€™№Ωμ−≤≥✓▲▶▼◀●○\ufffd"

# The faces of the Noto collection.
HAN_FACES = {"chs": 2, "zh-cht": 3, "ja-JP": 0, "ko-KR": 1}


@dataclass(frozen=True)
class Font:
    file: str
    style: str
    latin: str
    asian: str = ""
    # The built-in font and the display font leave out the bulk of the Asian characters.
    complete: bool = False
    features: tuple = ()


BUILT_IN_FONTS = [Font("MarloSans.ttf", "Regular", "Inter-Regular.otf", "NotoSansCJK-Regular.ttc")]
BOARD_FONTS = [
    Font("regular.ttf", "Regular", "Inter-Regular.otf", "NotoSansCJK-Regular.ttc", complete=True),
    Font("bold.ttf", "SemiBold", "Inter-SemiBold.otf", "NotoSansCJK-Bold.ttc", complete=True),
    Font("display.ttf", "Light", "Inter-Light.otf", features=("tnum",)),
]


class Source:
    def __init__(self, path, face=-1):
        if not path.exists():
            raise tool.InputError(path, None, "font not found; install fonts-inter and fonts-noto-cjk")
        self.font = TTFont(path, fontNumber=face, lazy=True)
        self.names = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.scale = UNITS_PER_EM / self.font["head"].unitsPerEm

    def substitutions(self, features):
        table = self.font["GSUB"].table
        mapping = {}
        for record in table.FeatureList.FeatureRecord:
            for index in record.Feature.LookupListIndex if record.FeatureTag in features else []:
                for subtable in table.LookupList.Lookup[index].SubTable:
                    mapping |= getattr(subtable, "ExtSubTable", subtable).mapping
        return mapping

    def convert(self, name):
        """Returns the glyph with TrueType outlines, and its advance."""
        pen = TTGlyphPen(None)
        quadratic = Cu2QuPen(pen, CURVE_TOLERANCE, reverse_direction=True)
        self.glyphs[name].draw(TransformPen(quadratic, (self.scale, 0, 0, self.scale, 0, 0)))
        return pen.glyph(), round(self.glyphs[name].width * self.scale)

    def notice(self):
        return self.font["name"].getDebugName(0)


open_source = functools.cache(Source)


def collect_glyphs(font, uses):
    """Maps characters to (source, glyph name)."""
    latin = open_source(INTER / font.latin)
    variants = latin.substitutions(font.features) if font.features else {}
    glyphs = {}
    for character in [*repertoire.ALPHABETS, *SYMBOLS, *uses]:
        if name := latin.names.get(ord(character)):
            glyphs[character] = latin, variants.get(name, name) if character.isdigit() else name
        elif (use := uses.get(character)) and font.asian:
            asian = open_source(NOTO / font.asian, HAN_FACES.get(use.language, HAN_FACES["chs"]))
            if ord(character) not in asian.names:
                raise use.missing(character, "the setup's font")
            glyphs[character] = asian, asian.names[ord(character)]
    return glyphs


def letter_top(converted, names, letter):
    """The top of a letter's outline, or 0 where the font has none. Stored in the font, the heights need not be found
    again by loading these letters' outlines each time a size of the font is set up."""
    name = names.get(ord(letter))
    return max(getattr(converted[name][0], "yMax", 0), 0) if name else 0


def build(font, uses):
    latin = open_source(INTER / font.latin)
    sources = collect_glyphs(font, uses)
    names = {ord(character): f"uni{ord(character):04X}" for character in sorted(sources)}
    converted = {".notdef": latin.convert(".notdef")}
    for code, name in names.items():
        source, source_name = sources[chr(code)]
        converted[name] = source.convert(source_name)

    builder = FontBuilder(UNITS_PER_EM)
    builder.updateHead(created=latin.font["head"].created, modified=latin.font["head"].modified)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(list(converted))
    builder.setupCharacterMap(names)
    builder.setupGlyf({name: glyph for name, (glyph, _) in converted.items()})
    builder.setupHorizontalMetrics({name: (advance, glyph.xMin) for name, (glyph, advance) in converted.items()})
    ascent = round(latin.font["hhea"].ascent * latin.scale)
    descent = round(latin.font["hhea"].descent * latin.scale)
    builder.setupHorizontalHeader(ascent=ascent, descent=descent)
    builder.setupOS2(sTypoAscender=ascent, sTypoDescender=descent, usWinAscent=ascent, usWinDescent=-descent, fsType=0,
                     sxHeight=letter_top(converted, names, "x"), sCapHeight=letter_top(converted, names, "H"))
    builder.setupNameTable(
        {
            "familyName": FAMILY,
            "styleName": font.style,
            "copyright": " ".join(sorted({source.notice() for source, _ in sources.values()})),
            "licenseDescription": "SIL Open Font License, Version 1.1",
        },
        mac=False,
    )
    builder.setupPost(keepGlyphNames=False)
    file = io.BytesIO()
    builder.save(file)
    return file.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path, help="the folder for the fonts")
    parser.add_argument("folders", nargs="*", help="where to look for catalogues")
    parser.add_argument("--built-in", action="store_true", help="make the driver's own font, not the board's files")
    arguments = parser.parse_args()
    fonts = BUILT_IN_FONTS if arguments.built_in else BOARD_FONTS

    name_uses = repertoire.find_uses()
    all_uses = repertoire.find_uses(arguments.folders)

    # Catalogues change far more often than the set of their characters.
    characters = sorted((character, use.language) for character, use in all_uses.items() if not character.isascii())
    digest = hashlib.sha256(Path(__file__).read_bytes() + repr((repertoire.ALPHABETS, characters)).encode()).hexdigest()
    stamp = arguments.output / "inputs.sha256"
    if stamp.exists() and stamp.read_text() == digest and all((arguments.output / f.file).exists() for f in fonts):
        return
    for font in fonts:
        tool.write_if_changed(arguments.output / font.file, build(font, all_uses if font.complete else name_uses))
    tool.write_if_changed(stamp, digest)


if __name__ == "__main__":
    tool.run(main)
