#pragma once

#include <SkPaint.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"
#include "ui/geometry.h"

class COffscreenCanvas;
class SkCanvas;

struct TEXT_STYLE {
    SkTypeface* Typeface = nullptr;
    float Size = 0;
    float LineHeight = 0;
    bool MultiLine = true;
    bool WordWrap = true;
};

// A run of characters, counted without escapes. It includes the blanks and the line feed that end it.
struct TEXT_LINE {
    size_t Start = 0;
    size_t End = 0;

    bool operator==(const TEXT_LINE&) const = default;
};

struct TEXT_PLACEMENT {
    UI_RECT Bounds;  // Lines break at its width and are aligned within its height.
    UI_ALIGNMENT Vertical = UI_ALIGN_START;
    UI_ALIGNMENT Horizontal = UI_ALIGN_START;
    int AnchorX = 0;  // Where each line begins, has its middle or ends.
};

// One text in one font: measures it, breaks it into lines and draws it with the colours of its escapes.
class CTextLayout {
public:
    static constexpr size_t kMaxLines = 50;

    CTextLayout(std::u16string_view text, const TEXT_STYLE& style);

    // The widest line when only line feeds end lines.
    int MeasureWidth() const;
    int MeasureHeight(int width) const;
    std::vector<TEXT_LINE> BreakLines(int width) const;

    // Of the font, as a distance above the baseline.
    float GetAscent() const;
    // `ink` gives the first colour and the mask filter, which spreads the glyphs by up to `spread` pixels.
    void Draw(COffscreenCanvas& canvas, const TEXT_PLACEMENT& placement, const SkPaint& ink, int spread,
              bool use_escapes, std::optional<size_t> caret) const;

private:
    struct Character {
        bool IsBreak = false;
        bool IsLineFeed = false;
        std::optional<UINT32> Color;  // From an escape just before it.
    };

    void Append(char32_t code, std::optional<UINT32> color);
    // The glyphs' kerning deltas are filled only with device kerning, which this paint does not ask for, so the sum
    // of the advances is the whole width.
    float Advance(size_t start, size_t end) const { return offsets_[end] - offsets_[start]; }
    // In whole pixels, truncated.
    int TextMeasureWidth(size_t start, size_t end) const { return static_cast<int>(Advance(start, end)); }
    size_t CountLines(int width, bool word_wrap) const;
    // Where the line from `start` ends: with the character that reaches the width, or between words.
    size_t TextFitCharacters(size_t start, float width) const;
    size_t TextFindLineBreak(size_t start, float width) const;
    float LineLeft(const TEXT_LINE& line, const TEXT_PLACEMENT& placement) const;
    void DrawLine(SkCanvas& canvas, const TEXT_LINE& line, SkPoint origin, SkPaint& paint, bool use_escapes) const;

    TEXT_STYLE style_;
    SkPaint font_;
    std::vector<char32_t> codes_;  // What is drawn: control characters have become blanks.
    std::vector<Character> characters_;
    std::vector<float> offsets_;  // Of each character from the start of the text, and of its end.
};
