/*
 * Stores a row's delegate with the index passed to it, so that one handler can serve many rows. A
 * click and a direct FireAction end in the same call, but only the click asks IsOperable first.
 * Colours and the lit flag go into the control's own state, and UpdateVisualState then brings them
 * to the screen.
 */
#include "ui/controls/list_item.h"

#include "ui/text/text_element.h"

namespace {

constexpr int kRightInset = 10;
constexpr UINT32 kFirstTextColor = 0xFFFFFFFF;

}  // namespace

// The text is white until the first look gives it the row's colours: a list's own, or the label's dark grey.
CListItem::CListItem(CViewNode* parent, int width) : CLabel(parent) {
    text_->GetNode()->SetColor(kFirstTextColor);
    text_->SetWidthReduction(kRightInset);
    GetNode()->SetWidth(width);
    GetNode()->SetFocusable(true);
}

void CListItem::SetDelegate(CActionDelegate delegate, size_t index) {
    delegate_ = std::move(delegate);
    index_ = index;
}

void CListItem::SetColors(const PER_STATE<UINT32>& text, const PER_STATE<UINT32>& background) {
    text_colors_ = text;
    background_colors_ = background;
    UpdateVisualState();
}

void CListItem::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CLabel::ApplyAttributes(attributes);
    // Comes after the base call, so that auto height holds whatever the attributes set.
    text_->GetNode()->SetAutoHeight(true);
}

void CListItem::FireAction() {
    if (delegate_) {
        delegate_(index_);
    }
}

void CListItem::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable()) {
        FireAction();
    }
}

void CListItem::SetLit(bool lit) {
    focused_ = lit;
    UpdateVisualState();
}
