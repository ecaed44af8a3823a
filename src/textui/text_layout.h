#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

// Measuring, cutting and wrapping of text in screen columns. The characters of a colour escape count as columns.

UINTN GetTextColumns(std::u16string_view text);
bool IsWideGlyph(CHAR16 character);

// How many leading characters fit into `columns`.
UINTN GetCharsInWidth(std::u16string_view text, UINTN columns);

// Those leading characters.
std::u16string_view CutToWidth(std::u16string_view text, UINTN columns);

// `text` itself when it fits into `columns`, else what fits into `kept_columns` followed by "...".
std::u16string Ellipsize(std::u16string_view text, UINTN columns, UINTN kept_columns);

// The lines of a text whose lines end with CR LF, LF or CR. An empty text has none.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
UINTN GetWidestLineColumns(std::u16string_view text);

// Breaks the text into lines of at most `width` columns, at blanks where it can. A colour carries over the breaks.
std::vector<std::u16string> WrapText(std::u16string_view text, UINTN width);

// a - b, or 0 where a narrow screen leaves no room.
constexpr UINTN SaturatingSub(UINTN a, UINTN b) {
    return a > b ? a - b : 0;
}
