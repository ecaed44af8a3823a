#include "ui/text/text_layout.h"

#include <SkCanvas.h>
#include <SkMaskFilter.h>
#include <SkTypeface.h>

#include <cmath>

#include "platform/color_escape.h"
#include "platform/text.h"
#include "ui/render/offscreen_canvas.h"

namespace {

constexpr int kCaretHeight = 16;

// They choose the glyph width on the text console, and mean nothing here.
constexpr char16_t kNarrowMarker = 0xFFF0;
constexpr char16_t kWideMarker = 0xFFF1;
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr UINT64 kFirstColorCode = 30;
constexpr UINT32 kEscapeColors[] = {0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC,
                                    0xFF08E0E0, 0xFF9E9E9E, 0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF,
                                    0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

// Only the middle one of three fields counts.
std::optional<UINT32> ColorOfEscape(std::u16string_view escape) {
    const std::vector<std::u16string_view> fields = Split(escape, u';');
    const std::optional<UINT64> code = fields.size() >= 3 ? ParseUnsigned(fields[1]) : std::nullopt;
    if (!code) {
        return std::nullopt;
    }
    const UINT64 index = *code - kFirstColorCode;
    return kEscapeColors[index < std::size(kEscapeColors) ? index : 0];
}

// Removes one character from the front of the text.
char32_t TakeCharacter(std::u16string_view& text) {
    constexpr char16_t kSurrogateMask = 0xFC00;
    constexpr char16_t kHigh = 0xD800;
    constexpr char16_t kLow = 0xDC00;
    const char16_t unit = text.front();
    text.remove_prefix(1);
    if ((unit & kSurrogateMask) == kHigh && !text.empty() && (text.front() & kSurrogateMask) == kLow) {
        const char16_t low = text.front();
        text.remove_prefix(1);
        return 0x10000 + ((unit - kHigh) << 10) + (low - kLow);
    }
    return (unit & kSurrogateMask) == kHigh || (unit & kSurrogateMask) == kLow ? kReplacementCharacter : unit;
}

int AlignmentOffset(UI_ALIGNMENT alignment, int room) {
    return alignment == UI_ALIGN_CENTER ? room / 2 : alignment == UI_ALIGN_END ? room : 0;
}

}  // namespace

CTextLayout::CTextLayout(std::u16string_view text, const TEXT_STYLE& style) : style_(style) {
    font_.setAntiAlias(true);
    font_.setSubpixelText(true);
    font_.setHinting(SkPaint::kNo_Hinting);
    font_.setTextEncoding(SkPaint::kUTF32_TextEncoding);
    font_.setTypeface(sk_ref_sp(style.Typeface));
    font_.setTextSize(style.Size);

    codes_.reserve(text.size());
    characters_.reserve(text.size());
    std::optional<UINT32> color;
    while (!text.empty() && text.front() != 0) {
        if (const size_t span = ColorEscapeSpan(text)) {
            const std::optional<UINT32> escape_color = ColorOfEscape(text.substr(0, span));
            color = escape_color ? escape_color : color;
            text.remove_prefix(span);
        } else if (const char32_t code = TakeCharacter(text); code != kNarrowMarker && code != kWideMarker) {
            Append(code, std::exchange(color, std::nullopt));
        }
    }

    offsets_.resize(codes_.size() + 1);
    font_.getTextWidths(codes_.data(), codes_.size() * sizeof(char32_t), offsets_.data() + 1);
    for (size_t i = 1; i < offsets_.size(); ++i) {
        offsets_[i] += offsets_[i - 1];
    }
}

void CTextLayout::Append(char32_t code, std::optional<UINT32> color) {
    codes_.push_back(std::max(code, U' '));
    characters_.push_back({.IsBreak = code <= U' ', .IsLineFeed = code == U'\n', .Color = color});
}

// Rounded up, unlike the widths of runs: a node sized to a truncated width would break the text before its last word,
// which a single line then loses.
int CTextLayout::MeasureWidth() const {
    float widest = 0;
    size_t start = 0;
    for (size_t i = 0; i <= characters_.size(); ++i) {
        if (i == characters_.size() || (style_.WordWrap && characters_[i].IsLineFeed)) {
            widest = std::max(widest, Advance(start, i));
            start = i + 1;
        }
    }
    return static_cast<int>(std::ceil(widest));
}

// Every wrapped line counts, also where only the first one is drawn.
int CTextLayout::MeasureHeight(int width) const {
    return static_cast<int>(static_cast<float>(CountLines(width, style_.WordWrap)) * style_.LineHeight);
}

size_t CTextLayout::CountLines(int width, bool word_wrap) const {
    if (width <= 0) {
        return 0;
    }
    const auto room = static_cast<float>(width);
    size_t lines = 0;
    for (size_t start = 0; start < characters_.size(); ++lines) {
        start = word_wrap ? TextFindLineBreak(start, room) : TextFitCharacters(start, room);
    }
    return lines;
}

size_t CTextLayout::TextFitCharacters(size_t start, float width) const {
    size_t end = start + 1;
    while (end < characters_.size() && Advance(start, end) < width) {
        ++end;
    }
    return end;
}

size_t CTextLayout::TextFindLineBreak(size_t start, float width) const {
    size_t word = start;
    bool overflowed = false;
    for (size_t i = start; i < characters_.size(); ++i) {
        if (characters_[i].IsLineFeed) {
            return i + 1;
        }
        // Only a blank ends a word; a word without one is cut where it reaches the edge.
        if (!characters_[i].IsBreak && i > start && characters_[i - 1].IsBreak) {
            word = i;
        }
        // Blanks hang over the edge; the next visible character ends the line.
        overflowed = overflowed || Advance(start, i + 1) > width;
        if (overflowed && !characters_[i].IsBreak) {
            return word > start ? word : std::max(i, start + 1);
        }
    }
    return characters_.size();
}

std::vector<TEXT_LINE> CTextLayout::BreakLines(int width) const {
    std::vector<TEXT_LINE> lines;
    const size_t most = width <= 0 ? 0 : style_.MultiLine ? kMaxLines : 1;
    const auto room = static_cast<float>(width);
    for (size_t start = 0; start < characters_.size() && lines.size() < most; start = lines.back().End) {
        lines.push_back({start, style_.WordWrap ? TextFindLineBreak(start, room) : TextFitCharacters(start, room)});
    }
    return lines;
}

float CTextLayout::LineLeft(const TEXT_LINE& line, const TEXT_PLACEMENT& placement) const {
    size_t end = line.End;
    if (end < characters_.size() || (end > line.Start && characters_[end - 1].IsLineFeed)) {
        while (end > line.Start && characters_[end - 1].IsBreak) {
            --end;
        }
    }
    const int width = TextMeasureWidth(line.Start, end);
    return static_cast<float>(placement.AnchorX - AlignmentOffset(placement.Horizontal, width));
}

void CTextLayout::DrawLine(SkCanvas& canvas, const TEXT_LINE& line, SkPoint origin, SkPaint& paint,
                           bool use_escapes) const {
    for (size_t start = line.Start, end = start; start < line.End; start = end) {
        do {
            ++end;
        } while (end < line.End && !characters_[end].Color);
        if (use_escapes && characters_[start].Color) {
            paint.setColor(*characters_[start].Color);
        }
        canvas.drawText(&codes_[start], (end - start) * sizeof(char32_t),
                        origin.x() + static_cast<float>(TextMeasureWidth(line.Start, start)), origin.y(), paint);
    }
}

float CTextLayout::GetAscent() const {
    SkPaint::FontMetrics metrics;
    font_.getFontMetrics(&metrics);
    return -metrics.fAscent;
}

// An empty text draws nothing here, not even the caret: the element draws that.
void CTextLayout::Draw(COffscreenCanvas& canvas, const TEXT_PLACEMENT& placement, const SkPaint& ink, int spread,
                       bool use_escapes, std::optional<size_t> caret) const {
    const UI_RECT& bounds = placement.Bounds;
    if (characters_.empty() || bounds.Width() <= 0) {
        return;
    }
    std::vector<TEXT_LINE> lines = BreakLines(bounds.Width());
    if (caret >= characters_.size() && style_.MultiLine && characters_.back().IsLineFeed && lines.size() < kMaxLines) {
        lines.push_back({characters_.size(), characters_.size()});
    }

    // Only several lines broken at words are centred as a block; anything else is placed as its first line.
    SkPaint::FontMetrics metrics;
    font_.getFontMetrics(&metrics);
    const float line_height = style_.LineHeight;
    const bool block = style_.MultiLine && style_.WordWrap && placement.Vertical != UI_ALIGN_START;
    const float height = block ? static_cast<float>(CountLines(bounds.Width(), true)) * line_height : line_height;
    const float room = static_cast<float>(bounds.Height());
    const float offset = placement.Vertical == UI_ALIGN_CENTER ? (room - height) * 0.5F
                         : placement.Vertical == UI_ALIGN_END  ? room - height
                                                               : 0;
    // A line is drawn while its top lies above the bottom of the bounds; the canvas cuts what sticks out. The top is
    // taken from the bounds' own top: from the canvas's, an inset would cost lines that fit.
    const float first_baseline = static_cast<float>(bounds.Top) - metrics.fAscent + offset;
    size_t shown = 1;
    while (shown < lines.size() &&
           first_baseline - static_cast<float>(bounds.Top) + static_cast<float>(shown) * line_height + metrics.fAscent <
               room) {
        ++shown;
    }
    lines.resize(shown);

    SkPaint paint = font_;
    paint.setColor(ink.getColor());
    paint.setMaskFilter(sk_ref_sp(ink.getMaskFilter()));
    // Glyphs reach beyond their advances, and accents beyond the ascent.
    const int overhang = spread + static_cast<int>(std::ceil(style_.Size / 3));
    for (size_t i = 0; i < lines.size(); ++i) {
        const TEXT_LINE& line = lines[i];
        const float left = LineLeft(line, placement);
        const float baseline = first_baseline + static_cast<float>(i) * line_height;
        const auto baseline_pixel = static_cast<int>(std::lround(baseline));
        const UI_RECT area{static_cast<int>(left), baseline_pixel - static_cast<int>(style_.Size),
                           static_cast<int>(left) + TextMeasureWidth(line.Start, line.End), baseline_pixel};
        DrawLine(canvas.Skia(area.Grown(overhang)), line, {left, baseline}, paint, use_escapes);
        if (caret >= line.Start && (caret < line.End || i + 1 == lines.size())) {
            const int x = static_cast<int>(left) + TextMeasureWidth(line.Start, std::min(*caret, line.End));
            canvas.FillRect({x, baseline_pixel - kCaretHeight, x + 1, baseline_pixel}, paint.getColor());
        }
    }
}
