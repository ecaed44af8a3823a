#include "ui/text/tooltip.h"

#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kPadding = 3;
constexpr int kWidestText = 300;
constexpr UINT32 kTextColor = 0xFF000000;
constexpr UINT32 kBackgroundColor = 0xFFFFFFFF;

}  // namespace

CTooltip::CTooltip(CViewNode* parent) : CElement(parent), label_(CreateElement<CTextElement>(GetNode())) {
    GetNode()->SetVisible(false);
    GetNode()->SetBackgroundColor(kBackgroundColor);
    label_->SetFontSize(ScaleY(kFontSize));
    label_->GetNode()->SetColor(kTextColor);
    label_->GetNode()->SetAutoHeight(true);
    label_->GetNode()->SetPosition({kPadding, kPadding});
}

void CTooltip::OnWidthChanged() {
    label_->GetNode()->SetWidth(GetNode()->GetWidth() - 2 * kPadding);
}

const std::u16string& CTooltip::GetText() const {
    return label_->GetText();
}

void CTooltip::SetText(std::u16string_view text) {
    GetNode()->SetWidth(std::min(label_->MeasureWidth(text), kWidestText) + 2 * kPadding);
    label_->SetText(text);
    GetNode()->SetHeight(label_->GetNode()->GetHeight() + 2 * kPadding);
}

void CTooltip::SetText(std::u16string_view text, int width) {
    GetNode()->SetWidth(width);
    label_->SetText(text);
    GetNode()->SetHeight(label_->GetNode()->GetHeight() + 2 * kPadding);
}

void CTooltip::ShowAtPointer(std::u16string_view text) {
    SetText(text);
    CViewNode* node = GetNode();
    CViewNode* cursor = CRootElement::GetInstance().GetCursorNode();
    const int below = cursor->GetY() + cursor->GetHeight();
    const bool fits_below = below + node->GetHeight() <= node->GetParent()->GetHeight();
    node->SetPosition({cursor->GetX(), fits_below ? below : cursor->GetY() - node->GetHeight()});
    node->ConstrainToClipAncestor();
    node->SetVisible(true);
    node->BringToFront();
    cursor->BringToFront();
}

void CTooltip::ShowAt(UI_POINT position, int width, int height, std::u16string_view text) {
    CViewNode* node = GetNode();
    node->SetPosition(position);
    node->SetSize(width, height);
    label_->SetText(text);
    node->SetVisible(true);
    node->BringToFront();
}

void CTooltip::ReplaceText(std::u16string_view text) {
    label_->SetText(text);
}

void CTooltip::Hide() {
    GetNode()->SetVisible(false);
    GetNode()->SendToBack();
}
