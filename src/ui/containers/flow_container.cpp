#include "ui/containers/flow_container.h"

#include "ui/containers/drag_layout.h"

class CFlowLayout final : public CDragLayout {
public:
    void Layout(CViewNode& node) override {
        if (IsDragging()) {
            return;
        }
        UI_POINT place{margin_x_, margin_y_};
        int row_height = 0;
        for (CViewNode* child : node.Children()) {
            if (!child->IsVisible()) {
                continue;
            }
            if (place.X + child->GetWidth() + spacing_x_ > node.GetWidth()) {
                place = {margin_x_, place.Y + std::exchange(row_height, 0) + spacing_y_};
            }
            child->SetPosition(place);
            row_height = std::max(row_height, child->GetHeight());
            place.X += child->GetWidth() + spacing_x_;
        }
    }

private:
    UI_POINT Constrain(const CViewNode& tile, UI_POINT) const override {
        const CViewNode& node = *tile.GetParent();
        return {Clamp(tile.GetX(), margin_x_, node.GetWidth() - margin_x_ - tile.GetWidth()),
                Clamp(tile.GetY(), margin_y_, node.GetHeight() - margin_y_ - tile.GetHeight())};
    }
};

CFlowContainer::CFlowContainer(CViewNode* parent)
    : CControl(parent), flow_node_(CViewNode::Create(content_node_)), layout_(flow_node_->SetLayout<CFlowLayout>()) {}

void CFlowContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    ApplyLayoutMargins(*layout_);
    flow_node_->Relayout();
}

void CFlowContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    flow_node_->SetWidth(content_node_->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
    CControl::OnHeightChanged();
    flow_node_->SetHeight(content_node_->GetHeight());
}

void CFlowContainer::OnPointerUp(const UI_POINTER_EVENT&) {
    layout_->Drop();
    std::vector<CViewNode*> by_x = CDragLayout::SortTiles(*flow_node_, UI_AXIS_HORIZONTAL);
    // The children go into reading order, or the next layout pass would shuffle them.
    flow_node_->ReorderChildren(by_x);
    flow_node_->ReorderChildren(CDragLayout::SortTiles(*flow_node_, UI_AXIS_VERTICAL));

    std::erase_if(by_x, [](const CViewNode* child) { return !child->IsVisible(); });
    CFocusManager::GetInstance().ReorderNodes(by_x);
}

bool CFlowContainer::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_UP:
        return MoveFocusTo(FindFocusCandidate(FOCUS_PREVIOUS));
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_DOWN:
        return MoveFocusTo(FindFocusCandidate(FOCUS_NEXT));
    case SETUP_ACTION_HOME:
        CFocusManager::GetInstance().FocusFirst();
        return true;
    case SETUP_ACTION_END:
        return MoveFocusTo(FindFocusCandidate(FOCUS_LAST_ENABLED));
    default:
        return false;
    }
}
