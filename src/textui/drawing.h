#pragma once

#include <string_view>

#include "platform/uefi/types.h"

// Drawing into gActiveScreen, clipped to the buffer. Nothing here marks rows dirty or flushes.

inline constexpr UINT8 kKeepAttribute = 0;          // The cells keep the colours they have.
inline constexpr UINT8 kHighlightAttribute = 0x0F;  // White on black.
inline constexpr UINT8 kScrollBarAttribute = 0x71;  // Blue on light gray.

// The halves of an attribute, as TEXT_CONTROL keeps them.
inline constexpr UINT8 kForegroundBits = 0x0F;
inline constexpr UINT8 kBackgroundBits = 0xF0;

namespace glyph {
inline constexpr CHAR16 kHorizontal = u'─';
inline constexpr CHAR16 kVertical = u'│';
inline constexpr CHAR16 kTopLeft = u'┌';
inline constexpr CHAR16 kTopRight = u'┐';
inline constexpr CHAR16 kBottomLeft = u'└';
inline constexpr CHAR16 kBottomRight = u'┘';
inline constexpr CHAR16 kLeftTee = u'├';
inline constexpr CHAR16 kRightTee = u'┤';
inline constexpr CHAR16 kFullBlock = u'█';
inline constexpr CHAR16 kLightShade = u'░';
inline constexpr CHAR16 kUpArrow = u'▲';
inline constexpr CHAR16 kRightArrow = u'►';
inline constexpr CHAR16 kDownArrow = u'▼';
inline constexpr CHAR16 kLeftArrow = u'◄';
}  // namespace glyph

enum class TextAlignment : UINT8 { kCenter = 0, kLeft = 1, kRight = 2 };

// Honours colour escapes. Text that passes the last column goes on in the next row.
void DrawString(UINTN column, UINTN row, std::u16string_view text, UINT8 attribute);
void DrawGlyph(UINTN column, UINTN row, CHAR16 character, UINT8 attribute);
void DrawRepeated(UINTN column, UINTN row, CHAR16 character, UINTN count, UINT8 attribute);

// Places the text in the columns from `left` up to, not including, `right`.
void DrawAlignedString(UINTN left, UINTN right, UINTN row, TextAlignment alignment, std::u16string_view text,
                       UINT8 attribute);
void DrawWrappedText(UINTN column, UINTN row, UINTN width, UINTN max_rows, std::u16string_view text, UINT8 attribute);

// Blanks the rectangle. The screen's last row and last column are never filled.
void FillRectangle(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute);

// A single-line frame, and a line across a frame with a tee at either end. Both keep the cells' colours.
void DrawBoxFrame(UINTN column, UINTN row, UINTN width, UINTN height);
void DrawBoxSeparator(UINTN column, UINTN row, UINTN width);

void DrawBox(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute, bool border, bool shadow);

// A vertical scroll bar from `top` to `bottom` (its arrows) whose thumb covers the rows [thumb_begin, thumb_end).
void DrawScrollBar(UINTN column, UINTN top, UINTN bottom, UINTN thumb_begin, UINTN thumb_end, UINT8 attribute);
