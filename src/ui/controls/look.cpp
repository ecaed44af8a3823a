/*
 * Gives controls shared helpers for setting up nodes and texts. The creators set a scaled font
 * size and a colour on a new element, and attributes applied later can replace both. The colour
 * helpers treat 0 as not given.
 */
#include "ui/controls/look.h"

#include "ui/control.h"

#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

void ShapeButtonBox(CControl& button) {
    button.SetInset(0);
    button.SetCornerRadius(theme::kCornerRadius);
}

void ShowImage(CViewNode* node, const std::optional<IMAGE_REF>& picture) {
    // Without a picture only the drawing is switched off; the node's last image id is not touched.
    node->SetDrawBackgroundImage(picture.has_value());
    if (picture) {
        node->SetBackgroundImageById(*picture);
    }
}

void ApplyColor(CViewNode* node, UINT32 color) {
    if (color != 0) {
        node->SetColor(color);
    }
}

void ApplyBackgroundColor(CViewNode* node, UINT32 color) {
    if (color != 0) {
        node->SetBackgroundColor(color);
    }
}

CTextElement* CreateBodyText(CViewNode* parent) {
    auto* text = CreateElement<CTextElement>(parent);
    text->SetFontSize(ScaleY(theme::kFontBody));
    text->GetNode()->SetColor(theme::kText);
    return text;
}

CTextElement* CreatePlainText(CViewNode* parent) {
    constexpr int kPlainTextSize = 20;
    constexpr UINT32 kPlainTextColor = 0xFF404040;
    auto* text = CreateElement<CTextElement>(parent);
    text->SetFontSize(ScaleY(kPlainTextSize));
    text->GetNode()->SetColor(kPlainTextColor);
    return text;
}

CTextElement* CreateTextLine(CViewNode* parent) {
    // Size and colour come from the body text, not from CreatePlainText.
    CTextElement* text = CreateBodyText(parent);
    text->SetMultiLine(false);
    text->SetWordWrap(false);
    return text;
}

void ShowElided(CTextElement& element, std::u16string_view text) {
    const int room = element.GetNode()->GetWidth();
    if (element.MeasureWidth(text) <= room) {
        element.SetText(text);
        return;
    }
    constexpr std::u16string_view kEllipsis = u"...";
    // In a node narrower than the ellipsis this is negative, no character fits, and the ellipsis
    // stands alone.
    const int room_for_text = room - element.MeasureWidth(kEllipsis);
    size_t length = 0;
    // Each pass measures the whole prefix, not one character. With a room of 100, an ellipsis of
    // 12 and characters 10 wide, 88 is left: eight characters take 80 and a ninth would need 90.
    while (length < text.size() && element.MeasureWidth(text.substr(0, length + 1)) <= room_for_text) {
        ++length;
    }
    element.SetText(std::u16string(text.substr(0, length)).append(kEllipsis));
}
