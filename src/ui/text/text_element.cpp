#include "ui/text/text_element.h"

#include <algorithm>
#include <cmath>

#include <SkBlurMaskFilter.h>

#include "ui/text/font_table.h"
#include "ui/text/text_layout.h"

namespace {

// An auto-sized node is this much higher than its lines.
constexpr int kExtraHeight = 4;
// The room for the shadow on each side; the shadow is moved and blurred by half of it.
constexpr int kShadowMargin = 4;
constexpr int kShadowOffset = 2;
constexpr int kCaretHeight = 16;

constexpr SkBlurStyle kBlurStyles[] = {kNormal_SkBlurStyle, kSolid_SkBlurStyle, kOuter_SkBlurStyle, kInner_SkBlurStyle};

SkPaint MakeInk(UINT32 color, int blur_radius, GLOW_STYLE style) {
    SkPaint ink;
    ink.setColor(color);
    if (blur_radius > 0) {
        const float sigma = SkBlurMaskFilter::ConvertRadiusToSigma(static_cast<float>(blur_radius));
        ink.setMaskFilter(SkBlurMaskFilter::Make(kBlurStyles[style], sigma));
    }
    return ink;
}

// How far a blur of that radius carries.
int SpreadOf(int blur_radius) {
    return 3 * blur_radius;
}

}  // namespace

CTextElement::CTextElement(CViewNode* parent) : CElement(parent) {
    GetNode()->SetDrawsContent(true);
}

CTextLayout CTextElement::MakeLayout(std::u16string_view text) const {
    return {text,
            {.Typeface = FindTypeface(font_guid_),
             .Size = FontSize(),
             .LineHeight = LineHeight(),
             .MultiLine = multi_line_,
             .WordWrap = word_wrap_}};
}

int CTextElement::MeasureWidth(std::u16string_view text) const {
    return MakeLayout(text).MeasureWidth();
}

bool CTextElement::IsCutOff() const {
    const CViewNode& node = *GetNode();
    const CTextLayout layout = MakeLayout(text_);
    const int room = TextWidthIn(node.GetWidth());
    const size_t lines = layout.BreakLines(room).size();
    if (text_.empty() || lines == 0) {
        return false;
    }
    const int widest = layout.MeasureWidth();
    if (!multi_line_ && widest > room) {
        return true;
    }
    // The leading under the last line may fall outside; its letters may not.
    const float letters_bottom = static_cast<float>(lines - 1) * LineHeight() + FontSize();
    if (letters_bottom > static_cast<float>(node.GetHeight() - 2 * inset_.Y) + 1) {
        return true;
    }
    // Across, an ancestor that clips may cut the lines off too. Rows that scroll up and down are cut on purpose.
    const int width = std::min(widest, room);
    const int start = horizontal_alignment_ == UI_ALIGN_CENTER ? (node.GetWidth() - width) / 2
                      : horizontal_alignment_ == UI_ALIGN_END  ? node.GetWidth() - width
                                                               : inset_.X;
    const int left = node.GetBounds().Left + start;
    for (const CViewNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        const UI_RECT clip = ancestor->GetBounds();
        if (ancestor->GetClipChildren() && (left < clip.Left || left + width > clip.Right)) {
            return true;
        }
    }
    return false;
}

void CTextElement::SetText(std::u16string_view text) {
    if (text.empty() && text_.empty()) {
        return;
    }
    if (text != text_) {
        text_ = text;
        GetNode()->MarkDirty();
    }
    FitNodeToText();
}

void CTextElement::SetGlow(int radius, GLOW_STYLE style) {
    Set(glow_radius_, radius);
    Set(glow_style_, style);
}

void CTextElement::FitNodeToText() {
    CViewNode& node = *GetNode();
    if (!node.GetAutoSize() && !node.GetAutoHeight() && !node.GetAutoWidth()) {
        return;
    }
    const CTextLayout layout = MakeLayout(text_);
    const int shadow = node.GetDrawShadow() ? 2 * kShadowMargin : 0;
    const int width = layout.MeasureWidth() - TextWidthIn(0) + shadow;
    const auto height_at = [&](int node_width) {
        return layout.MeasureHeight(TextWidthIn(node_width)) + 2 * inset_.Y + kExtraHeight + shadow;
    };
    if (node.GetAutoSize()) {
        // The node will be as wide as its text, so that is the width at which the text will be drawn.
        node.SetHeight(height_at(width));
        node.SetWidth(width);
    } else if (node.GetAutoHeight()) {
        node.SetHeight(height_at(node.GetWidth()));
    } else {
        node.SetWidth(width);
    }
}

void CTextElement::Draw(COffscreenCanvas& canvas) {
    const CViewNode& node = *GetNode();
    if (text_.empty()) {
        // Where the first letter would stand, whatever the alignment.
        if (caret_) {
            const int baseline = inset_.Y + static_cast<int>(std::lround(MakeLayout(text_).GetAscent()));
            canvas.FillRect({inset_.X, baseline - kCaretHeight, inset_.X + 1, baseline}, node.GetColor());
        }
        return;
    }
    const UI_RECT bounds =
        UI_RECT::FromSize(inset_.X, inset_.Y, TextWidthIn(node.GetWidth()), node.GetHeight() - 2 * inset_.Y);
    const int anchor = horizontal_alignment_ == UI_ALIGN_CENTER ? node.GetWidth() / 2
                       : horizontal_alignment_ == UI_ALIGN_END  ? node.GetWidth()
                                                                : bounds.Left;
    const CTextLayout layout = MakeLayout(text_);
    if (node.GetDrawShadow()) {
        layout.Draw(canvas,
                    {bounds.Moved(kShadowOffset, kShadowOffset), vertical_alignment_, horizontal_alignment_,
                     anchor + kShadowOffset},
                    MakeInk(shadow_color_, kShadowOffset, GLOW_NORMAL), SpreadOf(kShadowOffset), false, std::nullopt);
    }
    layout.Draw(canvas, {bounds, vertical_alignment_, horizontal_alignment_, anchor},
                MakeInk(node.GetColor(), glow_radius_, glow_style_), SpreadOf(glow_radius_), true, caret_);
}
