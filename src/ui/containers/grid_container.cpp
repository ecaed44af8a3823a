#include "ui/containers/grid_container.h"

#include <algorithm>

#include "ui/containers/grid_layout.h"
#include "ui/containers/scroll_view.h"
#include "ui/scale.h"

CGridContainer::CGridContainer(CViewNode* parent)
    : CScrollingContainer(parent, UI_AXIS_HORIZONTAL), layout_(inner_node_->SetLayout<CGridLayout>()) {
    inner_node_->AddListener(UI_EVENT_RELAYOUT, [this] { FitInnerNode(); });
}

void CGridContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    if (const std::optional<UI_AXIS> axis = GetStripAxis()) {
        SetUpStrip(*axis);
    }
    inner_node_->Relayout();
    FitInnerNode();
}

void CGridContainer::SetUpStrip(UI_AXIS axis) {
    ApplyLayoutStrip(*layout_, axis);
    scroll_view_->SetAxis(axis);
    const bool vertical = axis == UI_AXIS_VERTICAL;
    const int width = GetNode()->GetWidth() + (vertical ? cross_extent_ : 0);
    const int height = GetNode()->GetHeight() + (vertical ? 0 : cross_extent_);
    for (CViewNode* node : {content_node_, scroll_view_->GetNode(), inner_node_}) {
        node->SetSize(width, height);
    }
}

void CGridContainer::FitInnerNode() {
    if (const std::optional<UI_AXIS> axis = GetStripAxis();
        axis && inner_node_->GetLength(*axis) != layout_->GetExtent()) {
        inner_node_->SetLength(*axis, layout_->GetExtent());
    }
}

void CGridContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    if (GetStripAxis() == UI_AXIS_HORIZONTAL) {
        scroll_view_->GetNode()->SetWidth(content_node_->GetWidth());
    }
}

void CGridContainer::OnHeightChanged() {
    CControl::OnHeightChanged();
    if (GetStripAxis() == UI_AXIS_VERTICAL) {
        scroll_view_->GetNode()->SetHeight(content_node_->GetHeight());
    }
}

void CGridContainer::ResetLayout() {
    StopScrolling();
    inner_node_->Relayout();
    inner_node_->SetPosition({});
}

void CGridContainer::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    if (const std::vector<UINT16>* ids = shown_value_.AsIds()) {
        const std::span<CViewNode* const> tiles = layout_->GetItems();
        for (size_t i = 0; i < std::min(ids->size(), tiles.size()); ++i) {
            tiles[i]->SetId((*ids)[i]);
        }
    }
}

void CGridContainer::OnPointerUp(const UI_POINTER_EVENT&) {
    if (!inner_node_->GetFirstChild()) {
        return;
    }
    layout_->Drop();
    AdoptOrder(CDragLayout::SortTiles(*inner_node_, GetAxis()));
}

void CGridContainer::AdoptOrder(std::span<CViewNode* const> tiles) {
    inner_node_->ReorderChildren(tiles);
    inner_node_->Relayout();
    CFocusManager::GetInstance().ReorderNodes(tiles);

    std::vector<UINT16> ids;
    for (const CViewNode* tile : tiles) {
        ids.push_back(static_cast<UINT16>(tile->GetId()));
    }
    Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromIds(std::move(ids)));
}

bool CGridContainer::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_UP:
        MoveTo(FindBeforeFocusedChild(), SCROLL_TO_START, UI_MSG_UP);
        return true;
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_DOWN:
        MoveTo(FindAfterFocusedChild(), SCROLL_TO_END, UI_MSG_DOWN);
        return true;
    case SETUP_ACTION_HOME:
        return FocusChainStart(GetAxis());
    case SETUP_ACTION_END:
        return FocusChainEnd(GetAxis());
    default:
        return false;
    }
}

void CGridContainer::MoveTo(CViewNode* tile, SCROLL_EDGE edge, UI_MESSAGE otherwise) {
    if (const std::optional<UI_AXIS> axis = GetStripAxis()) {
        Reveal(tile, *axis, edge, axis == UI_AXIS_VERTICAL ? ScaleY(item_spacing_) : ScaleX(item_spacing_));
    }
    if (!MoveFocusTo(tile) && GetNode()->GetFocusedChild()) {
        GetNode()->SendMessageToAncestors(otherwise);
    }
}

void CGridContainer::OnMessage(UI_MESSAGE message) {
    const bool sideways = message == UI_MSG_LEFT || message == UI_MSG_RIGHT;
    const std::optional<SETUP_ACTION> key = KeyOfMessage(message);
    if (key && message != UI_MSG_NEXT && sideways == (GetAxis() == UI_AXIS_HORIZONTAL)) {
        OnKey(*key);
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild();
    } else if (message != UI_MSG_FOCUS_LOST) {
        GetNode()->SendMessageToAncestors(message);
    }
}
