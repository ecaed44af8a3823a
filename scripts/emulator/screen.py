"""A screenshot, and where a text is on it.

A text is found by its shape, in any colour on any even background: a few of its pixels point to the likely places, and
there every single character has to correlate with the screen.
"""

from typing import NamedTuple

import numpy
from PIL import Image

_SPOT_CHECKS = 32
# An edge is a change of brightness over this many rows.
_RISE = 2
_GLYPH_CORRELATION = 0.92
# In grey levels: what varies less than this is background.
_LEAST_CONTRAST = 10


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

    def _search(self, text, area):
        area = Box(*area or (0, 0, *self.image.size))
        picture = _Picture(numpy.asarray(self.image.crop(area).convert("L"), numpy.int16))
        for lettering in list(self._letterings):
            for top, left, height, width in sorted(picture.matches(lettering.patterns(text))):
                self._letterings.sort(key=lambda other: other is not lettering)
                yield Box(area.left + left, area.top + top, area.left + left + width, area.top + top + height)


class _Picture:
    def __init__(self, grey):
        self._grey = grey
        steps = grey[_RISE:] - grey[:-_RISE]
        rows, self._edge_columns = numpy.nonzero(abs(steps) > _LEAST_CONTRAST)
        self._edge_signs = numpy.sign(steps[rows, self._edge_columns])
        self._edge_rows = rows + _RISE

    def matches(self, patterns):
        """(top, left, height, width) wherever one of the patterns, which are all but alike, is seen."""
        found = []
        for pattern in patterns:
            for top, left in self._candidates(pattern):
                is_known = any(abs(top - other[0]) <= 2 and abs(left - other[1]) <= 2 for other in found)
                if not is_known and self._shows(pattern, top, left):
                    found.append((top, left, *pattern.coverage.shape))
        return found

    def _candidates(self, pattern):
        """Lays one upper edge of the pattern on each edge of the picture, and weeds out by spot checks."""
        coverage = pattern.coverage / pattern.coverage.max()
        rises = coverage[_RISE:] - coverage[:-_RISE]
        row, column = numpy.unravel_index(rises.argmax(), rises.shape)
        tops, lefts = self._edge_rows - row - _RISE, self._edge_columns - column
        room = numpy.subtract(self._grey.shape, coverage.shape)
        inside = (tops >= 0) & (tops <= room[0]) & (lefts >= 0) & (lefts <= room[1])
        width = self._grey.shape[1]
        origins, signs = (tops * width + lefts)[inside], self._edge_signs[inside]

        random = numpy.random.default_rng(0)
        ink, paper = (random.choice(numpy.argwhere(mask) @ (width, 1), _SPOT_CHECKS)
                      for mask in (coverage > 0.7, coverage == 0))
        pixels = self._grey.ravel()
        for inked, blank in zip(ink, paper):
            passed = (pixels[origins + inked] - pixels[origins + blank]) * signs > _LEAST_CONTRAST
            origins, signs = origins[passed], signs[passed]
            if not len(origins):
                break
        return [divmod(int(origin), width) for origin in origins]

    def _shows(self, pattern, top, left):
        height, width = pattern.coverage.shape
        seen = self._grey[top:top + height, left:left + width]
        return all(_likeness(seen[:, glyph], pattern.coverage[:, glyph]) > _GLYPH_CORRELATION
                   for glyph in pattern.glyphs)


def _likeness(first, second):
    first, second = first - first.mean(), second - second.mean()
    return abs((first * second).sum()) / max(numpy.sqrt((first * first).sum() * (second * second).sum()), 1e-9)
