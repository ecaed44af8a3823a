"""What a text looks like on the board's screen, in each way in which the firmware can draw it."""

import io
import re
from pathlib import Path
from typing import NamedTuple

import numpy
from PIL import Image, ImageDraw, ImageFont

from firmware import volume

THEME = Path(__file__).resolve().parents[2] / "src/ui/theme.h"

_TRUETYPE_SIGNATURE = b"\x00\x01\x00\x00"
_CONSOLE_CELL = (19, 8)
_OVERSAMPLING = 8
_UNHINTED_SIZE = 2048


class Pattern(NamedTuple):
    coverage: numpy.ndarray
    glyphs: list  # The columns of each visible character, as slices.


def _cropped(coverage, glyphs):
    rows = numpy.flatnonzero(coverage.any(axis=1))
    return Pattern(coverage[max(rows[0] - 1, 0):rows[-1] + 2], glyphs) if len(rows) else None


class ConsoleLettering:
    """`glyphs` maps characters to their pixels, as strings of ones and zeroes."""

    def __init__(self, glyphs):
        self._glyphs = {character: numpy.array(list(bits), float).reshape(_CONSOLE_CELL)
                        for character, bits in glyphs.items()}
        self._glyphs[" "] = numpy.zeros(_CONSOLE_CELL)

    def patterns(self, text):
        if not set(text) <= self._glyphs.keys():
            return []
        width = _CONSOLE_CELL[1]
        columns = [slice(index * width, (index + 1) * width) for index, character in enumerate(text) if character != " "]
        return [_cropped(numpy.hstack([self._glyphs[character] for character in text]), columns)]


class OutlineLettering:
    """Unhinted and unkerned, as the toolkit draws. A blank margin keeps a word from matching inside a longer one."""

    def __init__(self, font_data, size):
        self._size = size
        self._font, self._metrics = (ImageFont.truetype(io.BytesIO(font_data), pixels, layout_engine=ImageFont.Layout.BASIC)
                                     for pixels in (round(size * _OVERSAMPLING), _UNHINTED_SIZE))

    def patterns(self, text):
        """One for each quarter of a pixel at which the text may start."""
        return [pattern for start in (0.5, 0, 0.25, 0.75) if (pattern := self._draw(text, start))]

    def _draw(self, text, start):
        margin = round(self._size / 6)
        advances = [self._metrics.getlength(character) * self._size / _UNHINTED_SIZE for character in text]
        edges = margin + start + numpy.cumsum([0, *advances])
        width, baseline = int(sum(advances)) + 2 * margin + 1, round(self._size * 1.2)
        image = Image.new("L", (width * _OVERSAMPLING, 2 * baseline * _OVERSAMPLING))
        for character, left in zip(text, edges):
            origin = (round(left * _OVERSAMPLING), baseline * _OVERSAMPLING)
            ImageDraw.Draw(image).text(origin, character, 255, self._font, anchor="ls")
        bounds = [0, *edges[1:-1], width]
        columns = [slice(int(left), int(right) + 1)
                   for character, left, right in zip(text, bounds, bounds[1:]) if character != " "]
        return _cropped(numpy.asarray(image.reduce(_OVERSAMPLING), float), columns)


def theme_sizes():
    return [int(size) for size in re.findall(r"\bint kFont\w+ = (\d+);", THEME.read_text())]


def fonts_in(firmware_volume):
    sections = (volume.first_section_body(file) for file in volume.files_of(firmware_volume))
    return [section for section in sections if section.startswith(_TRUETYPE_SIGNATURE)]
