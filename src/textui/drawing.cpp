#include "textui/drawing.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/color_escape.h"
#include "platform/uefi/console.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

constexpr CHAR16 kNarrowControl = 0xFFF0;
constexpr CHAR16 kWideControl = 0xFFF1;
constexpr UINT8 kBright = 0x08;
constexpr UINT8 kShadowAttribute = EFI_TEXT_ATTR(EFI_BLACK, EFI_BLACK);

// The colour of an escape's code, `first_code` being that of black.
UINT8 EscapeColor(unsigned code, unsigned first_code) {
    constexpr std::array<UINT8, 8> kColors = {EFI_BLACK, EFI_RED,     EFI_GREEN, EFI_BROWN,
                                              EFI_BLUE,  EFI_MAGENTA, EFI_CYAN,  EFI_LIGHTGRAY};
    return code - first_code < kColors.size() ? kColors[code - first_code] : UINT8{EFI_BLACK};
}

UINT8 ApplyEscape(UINT8 base, const TEXT_ATTRIBUTE_ESCAPE& escape) {
    constexpr unsigned kBlackForeground = 30, kBlackBackground = 40;
    const UINT8 background = escape.Background ? EscapeColor(*escape.Background, kBlackBackground) : base >> 4;
    UINT8 foreground = escape.Foreground ? EscapeColor(*escape.Foreground, kBlackForeground) : base & 0x0F;
    if (escape.Intensity) {
        foreground = *escape.Intensity != 0 ? foreground | kBright : foreground & ~kBright;
    }
    return EFI_TEXT_ATTR(foreground, background);
}

void PutCell(UINTN cell, CHAR16 character, UINT8 attribute) {
    if (cell >= kScreenCellCount) {
        return;
    }
    gActiveScreen.Char[cell] = character;
    if (attribute != kKeepAttribute) {
        gActiveScreen.Attribute[cell] = attribute;
    }
}

void DrawHorizontalLine(UINTN column, UINTN row, UINTN width, CHAR16 left, CHAR16 right) {
    DrawString(column, row, left + std::u16string(SaturatingSub(width, 2), glyph::kHorizontal) + right, kKeepAttribute);
}

}  // namespace

void DrawString(UINTN column, UINTN row, std::u16string_view text, UINT8 attribute) {
    const UINTN columns = GetTextColumns(text);
    if (row >= gScreenRows || column >= kScreenCellCount || columns == 0) {
        return;
    }
    UINTN cell = row * gScreenColumns + column;
    if (attribute != kKeepAttribute && cell < kScreenCellCount) {
        std::fill_n(&gActiveScreen.Attribute[cell], std::min(columns, kScreenCellCount - cell), attribute);
    }

    UINT8 current = attribute;
    while (!text.empty()) {
        if (const auto escape = ParseColorEscape(text)) {
            current = ApplyEscape(attribute, *escape);
            text.remove_prefix(escape->Length);
            continue;
        }
        const CHAR16 character = text.front();
        text.remove_prefix(1);
        if (character != kNarrowControl && character != kWideControl) {
            PutCell(cell, character, current);
            cell += IsWideGlyph(character) ? 2 : 1;
        }
    }
}

void DrawGlyph(UINTN column, UINTN row, CHAR16 character, UINT8 attribute) {
    DrawString(column, row, {&character, 1}, attribute);
}

void DrawRepeated(UINTN column, UINTN row, CHAR16 character, UINTN count, UINT8 attribute) {
    DrawString(column, row, std::u16string(std::min(count, kScreenCellCount), character), attribute);
}

void DrawAlignedString(UINTN left, UINTN right, UINTN row, TextAlignment alignment, std::u16string_view text,
                       UINT8 attribute) {
    const UINTN span = SaturatingSub(right, left);
    const UINTN slack = SaturatingSub(span, GetTextColumns(text));
    if (alignment == TextAlignment::kCenter) {
        DrawString(left + slack / 2, row, text.substr(0, span), attribute);
    } else {
        DrawString(alignment == TextAlignment::kRight ? left + slack : left, row, text, attribute);
    }
}

void DrawWrappedText(UINTN column, UINTN row, UINTN width, UINTN max_rows, std::u16string_view text, UINT8 attribute) {
    const std::vector<std::u16string> lines = WrapText(text, width);
    for (size_t i = 0, drawn = 0; i < lines.size() && drawn < max_rows; ++i) {
        DrawString(column, row + drawn++, lines[i], attribute);
        // Two line ends in a row count as one.
        if (i + 1 < lines.size() && lines[i + 1].empty()) {
            ++i;
        }
    }
}

void FillRectangle(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute) {
    width = std::min(width, SaturatingSub(gScreenColumns - 1, column));
    height = std::min(height, SaturatingSub(gScreenRows - 1, row));
    for (UINTN i = 0; i < height && width != 0; ++i) {
        const UINTN cell = (row + i) * gScreenColumns + column;
        if (cell + width > kScreenCellCount) {
            return;
        }
        // A wide glyph that the rectangle cuts in half has to go.
        if (column > 0 && IsWideGlyph(gShownScreen.Char[cell - 1])) {
            gActiveScreen.Char[cell - 1] = u' ';
        }
        std::fill_n(&gActiveScreen.Char[cell], width, u' ');
        std::fill_n(&gActiveScreen.Attribute[cell], width, attribute);
    }
}

void DrawBoxFrame(UINTN column, UINTN row, UINTN width, UINTN height) {
    if (width == 0 || height == 0) {
        return;
    }
    DrawHorizontalLine(column, row, width, glyph::kTopLeft, glyph::kTopRight);
    DrawHorizontalLine(column, row + height - 1, width, glyph::kBottomLeft, glyph::kBottomRight);
    for (UINTN i = 1; i + 1 < height; ++i) {
        DrawGlyph(column, row + i, glyph::kVertical, kKeepAttribute);
        DrawGlyph(column + width - 1, row + i, glyph::kVertical, kKeepAttribute);
    }
}

void DrawBoxSeparator(UINTN column, UINTN row, UINTN width) {
    DrawHorizontalLine(column, row, width, glyph::kLeftTee, glyph::kRightTee);
}

void DrawBox(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute, bool border, bool shadow) {
    if (shadow) {
        FillRectangle(column + 2, row + 1, width, height, kShadowAttribute);
    }
    FillRectangle(column, row, width, height, attribute);
    if (border) {
        DrawBoxFrame(column, row, width, height);
    }
}

void DrawScrollBar(UINTN column, UINTN top, UINTN bottom, UINTN thumb_begin, UINTN thumb_end, UINT8 attribute) {
    DrawGlyph(column, top, glyph::kUpArrow, attribute);
    for (UINTN row = top + 1; row < bottom; ++row) {
        DrawGlyph(column, row, row >= thumb_begin && row < thumb_end ? glyph::kFullBlock : glyph::kLightShade,
                  attribute);
    }
    DrawGlyph(column, bottom, glyph::kDownArrow, attribute);
}
