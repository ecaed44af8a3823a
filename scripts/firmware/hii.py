"""HII packages and package lists."""

import struct

from .encoding import guid, uint24, utf16z

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_SIMPLE_FONTS = 0x07
PACKAGE_END = 0xDF

LANGUAGE_NAME_ID = 1
GLYPH_HEIGHT = 19

_GLYPH_WIDE = 0x02
_SIBT_END = 0x00
_SIBT_STRING_UCS2 = 0x14
_SIBT_SKIP2 = 0x21
_PACKAGE_HEADER_SIZE = 4
_LIST_HEADER_SIZE = 20


def package(kind, body):
    return uint24(_PACKAGE_HEADER_SIZE + len(body)) + bytes([kind]) + body


def package_list(list_guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return guid(list_guid) + struct.pack("<I", _LIST_HEADER_SIZE + len(body)) + body


def string_package(language, strings):
    """`strings` maps string ids to texts; LANGUAGE_NAME_ID must be among them."""
    blocks = bytearray()
    next_id = 1
    for string_id, text in sorted(strings.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", _SIBT_SKIP2, string_id - next_id)
        blocks += bytes([_SIBT_STRING_UCS2]) + utf16z(text)
        next_id = string_id + 1
    blocks.append(_SIBT_END)

    fixed = struct.Struct("<II32xH")  # HdrSize, StringInfoOffset, LanguageWindow, LanguageName
    code = language.encode("ascii") + b"\0"
    header_size = _PACKAGE_HEADER_SIZE + fixed.size + len(code)
    return package(PACKAGE_STRINGS, fixed.pack(header_size, header_size, LANGUAGE_NAME_ID) + code + blocks)


def simple_font_package(glyphs):
    """`glyphs` maps characters to one cell (narrow) or two (wide), each GLYPH_HEIGHT bytes."""
    narrow, wide = [], []
    for character, cells in sorted(glyphs.items()):
        if len(cells) == 1:
            narrow.append(struct.pack("<HB19s", ord(character), 0, *cells))
        else:
            wide.append(struct.pack("<HB19s19s3x", ord(character), _GLYPH_WIDE, *cells))
    return package(PACKAGE_SIMPLE_FONTS, struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide))
