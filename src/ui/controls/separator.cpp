#include "ui/controls/separator.h"

#include "ui/controls/separator_line.h"

namespace {

constexpr int kThickness = 2;
// The rule's colour where the normal text colour was given as none.
constexpr UINT32 kUncolouredLine = 0xFFFFFFFF;

}  // namespace

CSeparator::CSeparator(CViewNode* parent)
    : CControl(parent), line_node_(CreateElement<CSeparatorLine>(content_node_)->GetNode()) {
    line_node_->SetHeight(kThickness);
}

void CSeparator::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    line_node_->SetColor(text_colors_[VISUAL_NORMAL] != 0 ? text_colors_[VISUAL_NORMAL] : kUncolouredLine);
}

void CSeparator::OnWidthChanged() {
    CControl::OnWidthChanged();
    line_node_->SetWidth(content_node_->GetWidth());
}

void CSeparator::OnHeightChanged() {
    CControl::OnHeightChanged();
    const int height = content_node_->GetHeight();
    line_node_->SetY(std::clamp(height - kThickness, 0, std::max(height / 2, 0)));
}
