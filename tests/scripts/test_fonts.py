"""The setup's fonts, as the build makes them."""

import io

from fontTools.ttLib import TTFont

import make_fonts


def test_a_font_stores_the_heights_of_its_small_and_capital_letters():
    # The display font is the one without the Asian characters, so it builds in moments.
    font = TTFont(io.BytesIO(make_fonts.build(make_fonts.BOARD_FONTS[2], {})))
    characters = font.getBestCmap()
    glyphs = font["glyf"]
    os2 = font["OS/2"]
    assert os2.version >= 2
    assert os2.sxHeight == glyphs[characters[ord("x")]].yMax > 0
    assert os2.sCapHeight == glyphs[characters[ord("H")]].yMax > os2.sxHeight
