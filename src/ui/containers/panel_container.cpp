#include "ui/containers/panel_container.h"

#include <algorithm>

#include "ui/containers/layout_change.h"
#include "ui/controls/look.h"

namespace {

// The highlight stays this far from the top and the bottom, which parts it from the next row's.
constexpr int kDecorMargin = 3;

CViewNode* FindFocusableIn(CViewNode* item) {
    CViewNode* found = CViewNode::FindNextFocusable(item);
    return found && (found == item || found->IsDescendantOf(item)) ? found : nullptr;
}

}  // namespace

CPanelContainer::CPanelContainer(CViewNode* parent)
    : CControl(parent),
      decor_node_(CViewNode::Create(content_node_)),
      item_node_(CViewNode::Create(content_node_)),
      layout_(item_node_->SetLayout<CPackLayout>()) {
    content_node_->SetClipChildren(false);
    decor_node_->SetY(kDecorMargin);
    item_node_->AddListener(UI_EVENT_RELAYOUT, [this] {
        if (GetNode()->GetAutoHeight()) {
            OnHeightChanged();
        }
    });
}

void CPanelContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_PLACEMENT_MODE) {
            placement_mode_ = static_cast<PLACEMENT_MODE>(attribute.Int());
        }
    }
    ApplyLayoutMargins(*layout_);
    layout_->SetPlacementMode(placement_mode_);
    item_node_->Relayout();
    OnHeightChanged();
}

void CPanelContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    item_node_->SetWidth(content_node_->GetWidth());
    decor_node_->SetWidth(content_node_->GetWidth());
}

// With auto-height the panel's own node follows its content node.
void CPanelContainer::OnHeightChanged() {
    const int height =
        GetNode()->GetAutoHeight() ? layout_->GetContentHeight() : GetNode()->GetHeight() - 2 * padding_y_;
    if (height != content_node_->GetHeight() || height != item_node_->GetHeight()) {
        item_node_->SetHeight(height);
        decor_node_->SetHeight(std::max(height - 2 * kDecorMargin, 0));
        content_node_->SetHeight(height);
    }
}

void CPanelContainer::OnMessage(UI_MESSAGE message) {
    const bool is_arrow = message == UI_MSG_LEFT || message == UI_MSG_RIGHT;
    if ((is_arrow && placement_mode_ != PLACEMENT_FROM_TOP_LEFT) ||
        (message == UI_MSG_NEXT && placement_mode_ == PLACEMENT_CYCLE_WITH_TAB)) {
        CycleFocus(message != UI_MSG_LEFT);
        return;
    }
    switch (message) {
    case UI_MSG_LAYOUT_CHANGED:
        PassLayoutChangeUp(*GetNode());
        break;
    case UI_MSG_IGNORED_BY_PANELS:
        break;
    case UI_MSG_FOCUS_GAINED:
        RecordFocusedChild();
        Report(CONTROL_ACTION_ITEM_FOCUSED);
        focus_inside_ = true;
        UpdateHighlight();
        break;
    // The highlight goes with the focus, even while the pointer stays inside.
    case UI_MSG_FOCUS_LOST:
        GetNode()->SendMessageToAncestors(message);
        Report(CONTROL_ACTION_ITEM_FOCUSED, UI_VALUE::FromInteger(kItemLostFocus));
        focus_inside_ = false;
        ShowHighlight(false);
        break;
    case UI_MSG_HOVER_ENTER:
    case UI_MSG_HOVER_LEAVE:
        SetPointerInside(message == UI_MSG_HOVER_ENTER);
        break;
    default:
        GetNode()->SendMessageToAncestors(message);
    }
}

void CPanelContainer::CycleFocus(bool forwards) {
    const std::span<CViewNode* const> items = layout_->GetItems();
    const auto focused = std::ranges::find(items, GetNode()->GetFocusedChild());
    if (focused == items.end()) {
        return;
    }
    const auto start = static_cast<size_t>(focused - items.begin());
    for (size_t step = 1; step < items.size(); ++step) {
        const size_t index = (start + (forwards ? step : items.size() - step)) % items.size();
        if (MoveFocusTo(FindFocusableIn(items[index]))) {
            return;
        }
    }
}

void CPanelContainer::SetPointerInside(bool inside) {
    pointer_inside_ = inside;
    UpdateHighlight();
}

void CPanelContainer::UpdateHighlight() {
    ShowHighlight(focus_inside_ || pointer_inside_);
}

void CPanelContainer::ShowHighlight(bool lit) {
    if (const auto picture = GetStateImage(VISUAL_FOCUSED)) {
        ShowImage(GetNode(), lit ? picture : std::nullopt);
        return;
    }
    const bool hover_look = !focus_inside_ && background_colors_[VISUAL_HOVER] != 0;
    decor_node_->SetBackgroundColor(lit ? background_colors_[hover_look ? VISUAL_HOVER : VISUAL_FOCUSED] : 0);
}
