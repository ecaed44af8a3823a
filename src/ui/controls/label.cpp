#include "ui/controls/label.h"

#include <algorithm>

#include "ui/controls/look.h"
#include "ui/text/text_element.h"

namespace {

constexpr int kDefaultTextWidth = 300;

}  // namespace

CLabel::CLabel(CViewNode* parent) : CStatefulControl(parent), text_(CreatePlainText(content_node_)) {
    text_->SetVerticalAlignment(UI_ALIGN_START);
    text_->GetNode()->SetAutoHeight(true);
    text_->GetNode()->SetWidth(kDefaultTextWidth);
}

CViewNode* CLabel::GetContentNode() {
    return text_->GetNode();
}

void CLabel::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    CViewNode* node = GetNode();
    CViewNode* text_node = text_->GetNode();
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_TEXT_ALIGN:
            text_->SetHorizontalAlignment(attribute.Alignment());
            break;
        case UI_ATTR_TEXT_VERTICAL_ALIGN:
            text_->SetVerticalAlignment(attribute.Alignment());
            centered_ = attribute.Alignment() == UI_ALIGN_CENTER;
            break;
        case UI_ATTR_MAX_HEIGHT:
            least_height_ = attribute.Int();
            break;
        case UI_ATTR_HEIGHT:
            text_node->SetAutoHeight(false);
            break;
        default:
            break;
        }
    }
    ApplyFont(*text_);
    // The text is laid on the label's own background, whatever state the label shows.
    if (background_colors_[VISUAL_NORMAL] != 0) {
        text_node->SetBackgroundColor(background_colors_[VISUAL_NORMAL]);
    }
    // A background that the node was given by other means is the one that leaving the hover returns to. Only the
    // normal look shows it: another state's would stick.
    if (background_colors_[VISUAL_NORMAL] == 0 && GetVisualState() == VISUAL_NORMAL) {
        background_colors_[VISUAL_NORMAL] = node->GetBackgroundColor();
    }

    if (node->GetAutoHeight()) {
        text_node->SetAutoHeight(true);
    }
    text_node->SetAutoWidth(node->GetAutoWidth());
    if (!text_node->GetAutoHeight()) {
        least_height_ = node->GetHeight();
        OnHeightChanged();
    }
    UpdateVisualState();
}

void CLabel::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    // Without a value, or with one that has no text, the label goes on showing the last.
    if (!shown_value_.IsEmpty()) {
        if (const std::optional<std::u16string> text = ValueToText(shown_value_, value_kind_)) {
            // A label of a fixed height goes back to the one its attributes gave it.
            if (!text->empty() && least_height_ != 0 && !text_->GetNode()->GetAutoHeight()) {
                GetNode()->SetHeight(least_height_);
            }
            text_->SetText(*text);
        }
    }
    FitToText();
}

void CLabel::FitToText() {
    CViewNode* node = GetNode();
    CViewNode* text_node = text_->GetNode();
    const bool empty = text_->GetText().empty();
    if (text_node->GetAutoWidth()) {
        node->SetWidth(empty ? 0 : text_node->GetWidth() + 2 * padding_x_);
    }
    if (text_node->GetAutoHeight()) {
        // The least height holds the padding too; only a taller text adds it.
        const int text_height = text_node->GetHeight();
        node->SetHeight(empty ? 0 : text_height > least_height_ ? text_height + 2 * padding_y_ : least_height_);
        text_node->SetY(centered_ && !empty ? (content_node_->GetHeight() - text_node->GetHeight()) / 2 : 0);
    }
}

void CLabel::UpdateVisualState() {
    const VISUAL_STATE state = GetVisualState();
    ApplyColor(text_->GetNode(), text_colors_[state]);
    ApplyStateBackground(state);
}

void CLabel::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable()) {
        UpdateVisualState();
        Report(CONTROL_ACTION_LABEL_CLICK);
    }
}

void CLabel::OnWidthChanged() {
    CControl::OnWidthChanged();
    if (CViewNode* text_node = text_->GetNode(); !text_node->GetAutoWidth()) {
        text_node->SetWidth(content_node_->GetWidth());
    }
}

void CLabel::OnHeightChanged() {
    CControl::OnHeightChanged();
    if (!text_->GetNode()->GetAutoHeight()) {
        text_->GetNode()->SetHeight(content_node_->GetHeight());
    }
}
