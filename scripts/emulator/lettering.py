"""What a text looks like on the board's screen, in each way in which the firmware can draw it."""

import functools
import io
import re
from pathlib import Path
from typing import NamedTuple

import numpy
from PIL import Image, ImageDraw, ImageFont

from firmware import hii, volume

SOURCES = Path(__file__).resolve().parents[2] / "src"

_TRUETYPE_SIGNATURE = b"\x00\x01\x00\x00"
_CONSOLE_CELL = (hii.GLYPH_HEIGHT, 8)
_OVERSAMPLING = 8
_UNHINTED_SIZE = 2048
# A board's run learns some forty letterings and looks for hundreds of texts in each: kept without bound, their
# patterns and oversampled glyphs grew a test worker past 4 GB. A test looks for the same few texts again and again.
_PATTERNS_KEPT = 64
_GLYPHS_KEPT = 128


class Pattern(NamedTuple):
    coverage: numpy.ndarray
    glyphs: list  # The columns of each visible character, as slices.


def _cropped(coverage, glyphs):
    rows = numpy.flatnonzero(coverage.any(axis=1))
    return Pattern(coverage[max(rows[0] - 1, 0):rows[-1] + 2], glyphs)


class ConsoleLettering:
    """`glyphs` maps characters to their pixels, as strings of ones and zeroes. Wide ones have twice as many."""

    def __init__(self, glyphs):
        self._glyphs = {character: numpy.array(list(bits), float).reshape(hii.GLYPH_HEIGHT, -1)
                        for character, bits in glyphs.items()}
        self._glyphs[" "] = numpy.zeros(_CONSOLE_CELL)

    def patterns(self, text):
        if not set(text) <= self._glyphs.keys():
            return []
        glyphs = [self._glyphs[character] for character in text]
        edges = numpy.cumsum([0, *(glyph.shape[1] for glyph in glyphs)])
        columns = [slice(left, right) for character, left, right in zip(text, edges, edges[1:]) if character != " "]
        return [_cropped(numpy.hstack(glyphs), columns)]


class OutlineLettering:
    """Unhinted and unkerned, as the toolkit draws. A blank margin keeps a word from matching inside a longer one."""

    def __init__(self, font_data, size):
        self._size = size
        self._baseline = round(size * 1.2)
        self._font, self._metrics = (
            ImageFont.truetype(io.BytesIO(font_data), pixels, layout_engine=ImageFont.Layout.BASIC)
            for pixels in (round(size * _OVERSAMPLING), _UNHINTED_SIZE))
        self.patterns = functools.lru_cache(maxsize=_PATTERNS_KEPT)(self._draw)
        self._glyph = functools.lru_cache(maxsize=_GLYPHS_KEPT)(self._draw_glyph)

    def _draw_glyph(self, character):
        """Its oversampled coverage with the origin one em from the left, and its advance in pixels."""
        em = round(self._size * _OVERSAMPLING)
        image = Image.new("L", (3 * em, 2 * self._baseline * _OVERSAMPLING))
        ImageDraw.Draw(image).text((em, self._baseline * _OVERSAMPLING), character, 255, self._font, anchor="ls")
        return image, self._metrics.getlength(character) * self._size / _UNHINTED_SIZE

    def _draw(self, text):
        """One pattern for each quarter of a pixel at which the text may start."""
        glyphs, advances = zip(*map(self._glyph, text))
        margin = round(self._size / 6)
        edges = margin + numpy.cumsum([0, *advances])
        width = int(edges[-1]) + margin + 1
        line = Image.new("L", (width * _OVERSAMPLING, glyphs[0].height))
        for glyph, left in zip(glyphs, edges):
            line.paste(255, (round((left - self._size) * _OVERSAMPLING), 0), glyph)
        bounds = [0, *edges[1:-1] + 0.5, width]
        columns = [slice(int(left), int(right) + 1)
                   for character, left, right in zip(text, bounds, bounds[1:]) if character != " "]
        shifted = (line.crop((-shift, 0, line.width - shift, line.height))
                   for shift in range(0, _OVERSAMPLING, _OVERSAMPLING // 4))
        return [_cropped(numpy.asarray(image.reduce(_OVERSAMPLING), numpy.float32), columns) for image in shifted]


def font_sizes():
    """Those of the theme and those that pages choose for themselves."""
    code = "".join(path.read_text() for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp"))
    return sorted({int(size) for size in re.findall(r"(?:\bint k\w*Font\w* = |\.Font\()(\d+)[;)]", code)})


def fonts_in(firmware_volume):
    sections = (volume.first_section_body(file) for file in volume.files_of(firmware_volume))
    return [section for section in sections if section.startswith(_TRUETYPE_SIGNATURE)]
