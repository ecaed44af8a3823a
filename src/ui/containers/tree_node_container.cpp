#include "ui/containers/tree_node_container.h"

#include "ui/containers/layout_change.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/image_cache.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

constexpr int kIndent = 20;  // Also the width of the arrow's click zone.
constexpr int kRightGap = 20;
constexpr int kActionIconMargin = 5;
// The title bar's shades are the tree's own, whatever the theme does for other rows.
constexpr UINT32 kFocusedTitleBar = 0x55FFFFFF;
constexpr UINT32 kHoveredTitleBar = 0x33FFFFFF;

// Measured from the right edge of the content.
constexpr UI_RECT kActionHoverZone{-14, 7, -4, 22};
constexpr UI_RECT kActionClickZone{-22, 1, 1, 24};

// The tree row on a node, when the keys can visit it.
CTreeNodeContainer* RowOf(const CViewNode* node) {
    CTreeNodeContainer* row = ElementOf<CTreeNodeContainer>(node);
    return row && row->IsOperable() && node->GetHeight() != 0 ? row : nullptr;
}

CTreeNodeContainer* FirstRowFrom(const CViewNode* node, CViewNode* (CViewNode::*step)() const) {
    while (node && !RowOf(node)) {
        node = (node->*step)();
    }
    return RowOf(node);
}

void SetShown(CViewNode& node, bool shown) {
    node.SetInteractive(shown);
    node.SetLayoutExempt(!shown);
    node.SetVisible(shown);
}

}  // namespace

// Stacks the title and the visible items, all indented.
class CTreeLayout final : public CLayout {
public:
    void Layout(CViewNode& node) override {
        int y = margin_y_;
        content_height_ = 0;
        for (CViewNode* child : node.Children()) {
            if (child->IsVisible()) {
                child->SetPosition({margin_x_ + kIndent, y});
                y += child->GetHeight();
                content_height_ = y > margin_y_ ? y + margin_y_ : 0;
                y += spacing_y_;
            }
        }
    }

    int GetContentHeight() const { return content_height_; }

private:
    int content_height_ = 0;
};

CTreeNodeContainer::CTreeNodeContainer(CViewNode* parent)
    : CControl(parent),
      children_node_(CViewNode::Create(content_node_)),
      title_(CreateElement<CTextElement>(children_node_)),
      layout_(children_node_->SetLayout<CTreeLayout>()) {
    title_->SetFontSize(ScaleY(theme::kFontBody));
    title_->SetHorizontalAlignment(UI_ALIGN_CENTER);
    title_->GetNode()->SetColor(theme::kText);
    title_->GetNode()->SetAutoWidth(true);
    title_->GetNode()->SetHeight(kTitleHeight);
    children_node_->AddListener(UI_EVENT_RELAYOUT, [this] { FitToItems(); });
}

void CTreeNodeContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        ApplyOwnAttribute(attribute);
    }
    ApplyFont(*title_);
    ApplyLayoutMargins(*layout_);
    children_node_->SetAutoHeight(GetNode()->GetAutoHeight());
    children_node_->Relayout();
    OnHeightChanged();
}

void CTreeNodeContainer::ApplyOwnAttribute(const UI_ATTRIBUTE& attribute) {
    CViewNode& title = *title_->GetNode();
    switch (attribute.Id) {
    case UI_ATTR_TEXT_ALIGN:
        return title.SetHorizontalAlignment(attribute.Alignment());
    case UI_ATTR_TEXT_VERTICAL_ALIGN:
        return title.SetVerticalAlignment(attribute.Alignment());
    case UI_ATTR_AUTO_SIZE:
        return title.SetAutoSize(attribute.Flag());
    case UI_ATTR_TEXT_X:
        return title.SetX(attribute.Int());
    case UI_ATTR_EXPANDABLE:
        expandable_ = attribute.Flag();
        return;
    case UI_ATTR_EXPANDED_IMAGE_ID:
        expanded_image_ = attribute.ImageId();
        return;
    case UI_ATTR_COLLAPSED_IMAGE_ID:
        collapsed_image_ = attribute.ImageId();
        return;
    case UI_ATTR_ACTION_IMAGE_ID:
        action_image_ = attribute.ImageId();
        return;
    case UI_ATTR_ACTION_HOT_IMAGE_ID:
        action_hot_image_ = attribute.ImageId();
        return;
    default:
        return;
    }
}

void CTreeNodeContainer::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    title_->SetText(ValueToText(shown_value_, value_kind_).value_or(u""));
}

void CTreeNodeContainer::SetState(CONTROL_STATE state) {
    CControl::SetState(state);
    // An inner row waits for its parent to expand.
    SetShown(*GetNode(), IsOperable() && !FindAncestorElement<CTreeNodeContainer>(GetNode()));
    Collapse();
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
    for (CViewNode* item : layout_->GetItems()) {
        const CTreeNodeContainer* row = ElementOf<CTreeNodeContainer>(item);
        if (!row || row->IsOperable()) {
            SetShown(*item, expanded);
        }
    }
    expanded_ = expanded;
    GetNode()->MarkDirty();
}

void CTreeNodeContainer::OnWidthChanged() {
    const CViewNode* parent = GetNode()->GetParent();
    content_node_->SetWidth(parent ? parent->GetWidth() - kRightGap : 0);
    children_node_->SetWidth(content_node_->GetWidth());
}

void CTreeNodeContainer::OnHeightChanged() {
    if (children_node_->GetAutoHeight()) {
        FitToItems();
    } else {
        CControl::OnHeightChanged();
        children_node_->SetHeight(content_node_->GetHeight());
    }
}

void CTreeNodeContainer::FitToItems() {
    if (children_node_->GetAutoHeight() && content_node_->GetHeight() != layout_->GetContentHeight()) {
        content_node_->SetHeight(layout_->GetContentHeight());
        children_node_->AutoSize();
    }
}

void CTreeNodeContainer::Draw(COffscreenCanvas& canvas) {
    CControl::Draw(canvas);
    if (focused_ || hovered_) {
        canvas.FillRect({0, 0, content_node_->GetWidth(), kTitleHeight},
                        focused_ ? kFocusedTitleBar : kHoveredTitleBar);
    }
    if (hovered_ && action_image_ != 0 && action_hot_image_ != 0) {
        DrawIcon(canvas, action_hot_ ? action_hot_image_ : action_image_, UI_ALIGN_END);
    }
    if (const UINT16 arrow = expanded_ ? expanded_image_ : collapsed_image_; expandable_ && arrow != 0) {
        DrawIcon(canvas, arrow, UI_ALIGN_START);
    }
}

void CTreeNodeContainer::DrawIcon(COffscreenCanvas& canvas, UINT16 id, UI_ALIGNMENT side) const {
    const SkBitmap* icon = CImageCache::GetInstance().GetImage({id, image_refs_[VISUAL_NORMAL].Package});
    const int x = side == UI_ALIGN_END ? content_node_->GetWidth() - ImageWidth(icon) - kActionIconMargin : 0;
    canvas.DrawImage(icon, x, kTitleHeight / 2 - ImageHeight(icon) / 2);
}

void CTreeNodeContainer::OnPointerOver(const UI_POINTER_EVENT& event) {
    const bool hot = kActionHoverZone.Contains(event.X - content_node_->GetWidth(), event.Y);
    if (IsOperable() && (std::exchange(action_hot_, hot) != hot || !hovered_)) {
        CControl::OnPointerOver(event);
        GetNode()->MarkDirty();
    }
}

void CTreeNodeContainer::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        action_hot_ = false;
        CControl::OnPointerLeave(event);
        GetNode()->MarkDirty();
    }
}

void CTreeNodeContainer::OnClick(const UI_POINTER_EVENT& event) {
    if (!IsOperable()) {
        return;
    }
    if (event.X <= kIndent) {
        if (expandable_) {
            SetExpanded(!expanded_);
        }
    } else if (kActionClickZone.Contains(event.X - content_node_->GetWidth(), event.Y)) {
        ReportActivation();
    }
}

void CTreeNodeContainer::ReportActivation() {
    if (IsActionable()) {
        Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(0));
    }
}

bool CTreeNodeContainer::ShowsItems() const {
    return expandable_ && expanded_;
}

CTreeNodeContainer* CTreeNodeContainer::FindLastShownRow() {
    CTreeNodeContainer* last =
        ShowsItems() ? FirstRowFrom(children_node_->GetLastChild(), &CViewNode::GetPreviousSibling) : nullptr;
    return last ? last->FindLastShownRow() : this;
}

CTreeNodeContainer* CTreeNodeContainer::FindPreviousItem() const {
    CTreeNodeContainer* above = FirstRowFrom(GetNode()->GetPreviousSibling(), &CViewNode::GetPreviousSibling);
    return above ? above->FindLastShownRow() : FindAncestorElement<CTreeNodeContainer>(GetNode());
}

CTreeNodeContainer* CTreeNodeContainer::FindNextItem() const {
    CTreeNodeContainer* next =
        ShowsItems() ? FirstRowFrom(children_node_->GetFirstChild(), &CViewNode::GetNextSibling) : nullptr;
    for (auto* row = this; row && !next; row = FindAncestorElement<CTreeNodeContainer>(row->GetNode())) {
        next = FirstRowFrom(row->GetNode()->GetNextSibling(), &CViewNode::GetNextSibling);
    }
    return next;
}

// Steps the focus until the list has scrolled by a page, or as far as it can.
void CTreeNodeContainer::MoveByPage(bool down) {
    auto* list = FindAncestorElement<CVerticalListContainer>(GetNode());
    if (!list) {
        return;
    }
    const CViewNode& content = *list->GetContentNode();
    const int page = list->GetViewportNode()->GetHeight();
    const int start = content.GetY();
    const int distance = std::min(page, down ? content.GetHeight() + start - page : -start);
    ElementWatch<CTreeNodeContainer> row = this;
    while (row && (down ? start - content.GetY() : content.GetY() - start) < distance) {
        row = down ? row->FindNextItem() : row->FindPreviousItem();
        MoveFocusTo(row ? row->GetNode() : nullptr);
        CEventListenerList::GetInstance().FlushPending();
    }
}

bool CTreeNodeContainer::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_RIGHT:
        if (!expandable_) {
            return CControl::OnKey(action);
        }
        SetExpanded(action == SETUP_ACTION_RIGHT);
        return true;
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
        if (const CTreeNodeContainer* row = action == SETUP_ACTION_UP ? FindPreviousItem() : FindNextItem()) {
            MoveFocusTo(row->GetNode());
        }
        return true;
    case SETUP_ACTION_PAGE_UP:
    case SETUP_ACTION_PAGE_DOWN:
        MoveByPage(action == SETUP_ACTION_PAGE_DOWN);
        return true;
    case SETUP_ACTION_TAB:
        return CControl::OnKey(action);
    case SETUP_ACTION_SELECT:
        ReportActivation();
        return true;
    default:
        return false;
    }
}

void CTreeNodeContainer::OnFocusGained() {
    CControl::OnFocusGained();
    KeepTitleInView();
    GetNode()->MarkDirty();
    Report(CONTROL_ACTION_ITEM_FOCUSED);
}

void CTreeNodeContainer::OnFocusLost() {
    CControl::OnFocusLost();
    GetNode()->MarkDirty();
}

void CTreeNodeContainer::KeepTitleInView() {
    auto* list = FindAncestorElement<CVerticalListContainer>(GetNode());
    if (!list) {
        return;
    }
    const UI_RECT view = list->GetViewportNode()->GetBounds();
    const int top = GetNode()->GetAbsoluteY();
    const int shift = top + kTitleHeight > view.Bottom ? view.Bottom - kTitleHeight - top : std::max(view.Top - top, 0);
    CViewNode* content = list->GetContentNode();
    content->SetY(content->GetY() + shift);
}

void CTreeNodeContainer::OnMessage(UI_MESSAGE message) {
    switch (message) {
    case UI_MSG_LAYOUT_CHANGED:
        return PassLayoutChangeUp(*GetNode());
    case UI_MSG_UP:
    case UI_MSG_DOWN:
        OnKey(*KeyOfMessage(message));
        return;
    case UI_MSG_REVEAL_FOCUSED:
    case UI_MSG_NEXT:
        return GetNode()->SendMessageToAncestors(message);
    case UI_MSG_COLLAPSE:
    case UI_MSG_EXPAND:
        if (IsFirstInList()) {
            KeepTitleInView();
        }
        return SetExpanded(message == UI_MSG_EXPAND);
    case UI_MSG_FOCUS_GAINED:
        return RecordFocusedChild(false);
    default:
        return;
    }
}

bool CTreeNodeContainer::IsFirstInList() const {
    auto* list = FindAncestorElement<CVerticalListContainer>(GetNode());
    const CViewNode* first = list ? list->GetContentNode()->GetFirstChild() : nullptr;
    while (first && !first->IsVisible()) {
        first = first->GetNextSibling();
    }
    return first == GetNode();
}

void CTreeNodeContainer::UpdateVisualState() {
    CControl::UpdateVisualState();
    GetNode()->MarkDirty();
}
