"""A screenshot, and where a text is on it.

A text is found by its shape, in any colour on any even background: the screen is correlated with each lettering of the
text, and at the likeliest places every single character has to match.
"""

from typing import NamedTuple

import numpy
from PIL import Image

_CANDIDATE_CORRELATION = 0.7
_MOST_CANDIDATES = 24
_GLYPH_CORRELATION = 0.92
# In grey levels: what varies less than this is background.
_LEAST_CONTRAST = 2


class Box(NamedTuple):
    left: int
    top: int
    right: int
    bottom: int

    @property
    def centre(self):
        return (self.left + self.right) // 2, (self.top + self.bottom) // 2


class Screen:
    def __init__(self, path, letterings):
        """`letterings` is kept in the order of their last success, which speeds the next search up."""
        with Image.open(path) as image:
            self.image = image.convert("RGB")
        self._letterings = letterings

    def save(self, path):
        self.image.save(path)

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def find(self, text, area=None):
        """The Box of the topmost place within `area` that shows `text` on one line, or None."""
        return next(self._search(text, area), None)

    def find_all(self, text, area=None):
        return sorted(self._search(text, area), key=lambda box: (box.top, box.left))

    def _search(self, text, area):
        area = Box(*area or (0, 0, *self.image.size))
        picture = _Picture(numpy.asarray(self.image.crop(area).convert("L"), float))
        for lettering in list(self._letterings):
            for top, left, height, width in sorted(picture.matches(lettering.patterns(text))):
                self._letterings.sort(key=lambda other: other is not lettering)
                yield Box(area.left + left, area.top + top, area.left + left + width, area.top + top + height)


class _Picture:
    def __init__(self, grey):
        self._grey = grey
        self._spectrum = numpy.fft.rfft2(grey)
        self._integrals = [numpy.pad(values.cumsum(0).cumsum(1), ((1, 0), (1, 0))) for values in (grey, grey * grey)]

    def matches(self, patterns):
        """Yields (top, left, height, width) wherever one of the patterns, which are all but alike, is seen."""
        if not patterns or any(numpy.greater(patterns[0].coverage.shape, self._grey.shape)):
            return
        height, width = patterns[0].coverage.shape
        scores = self._correlate(patterns[0].coverage)
        for _ in range(_MOST_CANDIDATES):
            top, left = map(int, numpy.unravel_index(scores.argmax(), scores.shape))
            if scores[top, left] < _CANDIDATE_CORRELATION:
                return
            scores[max(top - 3, 0):top + 4, max(left - 3, 0):left + 4] = 0
            if any(self._shows(pattern, top, left + shift) for pattern in patterns for shift in (0, -1, 1)):
                yield top, left, height, width

    def _correlate(self, coverage):
        """The magnitude of the normalised cross-correlation at each position."""
        height, width = coverage.shape
        centred = coverage - coverage.mean()
        spectrum = numpy.fft.fft(numpy.fft.rfft(centred, self._grey.shape[1]), self._grey.shape[0], axis=0)
        products = numpy.fft.irfft2(self._spectrum * spectrum.conj(), self._grey.shape)
        sums, squares = (table[height:, width:] - table[:-height, width:] - table[height:, :-width]
                         + table[:-height, :-width] for table in self._integrals)
        spread = numpy.maximum(squares - sums * sums / coverage.size, coverage.size * _LEAST_CONTRAST ** 2)
        return abs(products[:sums.shape[0], :sums.shape[1]]) / numpy.sqrt(spread * (centred * centred).sum())

    def _shows(self, pattern, top, left):
        height, width = pattern.coverage.shape
        seen = self._grey[top:top + height, max(left, 0):left + width]
        return seen.shape == (height, width) and all(
            _likeness(seen[:, columns], pattern.coverage[:, columns]) > _GLYPH_CORRELATION for columns in pattern.glyphs)


def _likeness(first, second):
    first, second = first - first.mean(), second - second.mean()
    return abs((first * second).sum()) / max(numpy.sqrt((first * first).sum() * (second * second).sum()), 1e-9)
