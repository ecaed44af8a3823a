// The tree, its geometry and its listeners. Drawing is in view_node_render.cpp and input in view_node_events.cpp.

#include "ui/view_node.h"

#include "platform/scope.h"
#include "ui/element.h"
#include "ui/render/compositor.h"

namespace {

std::optional<int> AlignedStart(UI_ALIGNMENT alignment, int room, int length, int margin) {
    switch (alignment) {
    case UI_ALIGN_START:
        return margin;
    case UI_ALIGN_CENTER:
        return (room - length) / 2;
    case UI_ALIGN_END:
        return room - margin - length;
    default:
        return std::nullopt;
    }
}

// How far a span must move to lie inside another; the start wins when it is too long.
int DistanceInto(int start, int end, int outer_start, int outer_end) {
    return std::max(outer_start - start, std::min(outer_end - end, 0));
}

}  // namespace

CViewNode::CViewNode() = default;

CViewNode* CViewNode::Create(CViewNode* parent) {
    const RefPtr<CViewNode> node = CreateRoot();
    node->color_ = parent->color_;
    node->removed_ = parent->removed_;
    parent->Link(node, nullptr);
    CViewNode* const child_origin = parent->child_origin_.Get();
    CViewNode* const origin = child_origin && !node->keep_parent_origin_ ? child_origin : parent;
    node->origin_node_ = origin;
    node->absolute_ = origin->absolute_;
    return node.get();
}

RefPtr<CViewNode> CViewNode::CreateRoot() {
    return RefPtr<CViewNode>::Adopt(new CViewNode);
}

CViewNode::~CViewNode() {
    // The element goes first, while the parts that it points to still exist.
    element_.reset();
    while (last_child_) {
        Unlink(last_child_);
    }
}

void CViewNode::Link(RefPtr<CViewNode> child, CViewNode* before) {
    CViewNode*& back_link = before ? before->previous_sibling_ : last_child_;
    RefPtr<CViewNode>& forward_link = back_link ? back_link->next_sibling_ : first_child_;
    child->parent_ = this;
    child->MarkAlignmentStale();
    child->previous_sibling_ = std::exchange(back_link, child.get());
    child->next_sibling_ = std::move(forward_link);
    forward_link = std::move(child);
}

RefPtr<CViewNode> CViewNode::Unlink(CViewNode* child) {
    RefPtr<CViewNode>& forward_link = child->previous_sibling_ ? child->previous_sibling_->next_sibling_ : first_child_;
    CViewNode*& back_link = child->next_sibling_ ? child->next_sibling_->previous_sibling_ : last_child_;
    back_link = std::exchange(child->previous_sibling_, nullptr);
    child->parent_ = nullptr;
    return std::exchange(forward_link, std::move(child->next_sibling_));
}

void CViewNode::Restack(CViewNode* child, CViewNode* before) {
    if (child == before || child->GetNextSibling() == before) {
        return;
    }
    // Only where it overlaps a sibling does the picture change.
    const UI_RECT area = child->GetSubtreeArea();
    for (CViewNode* sibling : Children()) {
        if (sibling != child && sibling->visible_) {
            child->InvalidateArea(area.Intersection(sibling->GetSubtreeArea()));
        }
    }
    Link(Unlink(child), before);
}

void CViewNode::BringToFront() {
    if (parent_) {
        parent_->Restack(this, nullptr);
    }
    NotifyListeners(UI_EVENT_TO_FRONT);
}

void CViewNode::SendToBack() {
    if (parent_) {
        parent_->Restack(this, parent_->GetFirstChild());
    }
}

void CViewNode::ReorderChildren(std::span<CViewNode* const> children) {
    CViewNode* before = nullptr;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->parent_ == this) {
            Restack(*child, before);
            before = *child;
        }
    }
}

void CViewNode::OnChildAdded(CViewNode* child) {
    if (layout_) {
        layout_->OnChildAdded(*this, *child);
    }
}

void CViewNode::RemoveChild(CViewNode* child) {
    if (child->parent_ != this) {
        return;
    }
    child->InvalidateSubtree();
    const RefPtr<CViewNode> removed = Unlink(child);
    child->MarkRemoved();
    if (layout_) {
        layout_->OnChildRemoved(*this, *child);
        AutoSize();
    }
}

void CViewNode::RemoveFromParent() {
    if (parent_) {
        parent_->RemoveChild(this);
    }
}

void CViewNode::MarkRemoved() {
    if (std::exchange(removed_, true)) {
        return;
    }
    if (element_) {
        element_->OnRemoved();
    }
    for (CViewNode* child : Children()) {
        child->MarkRemoved();
    }
}

bool CViewNode::IsDescendantOf(const CViewNode* ancestor) const {
    return parent_ && (parent_ == ancestor || parent_->IsDescendantOf(ancestor));
}

CViewNode* CViewNode::FindById(int id) {
    if (id_ == id) {
        return this;
    }
    for (CViewNode* child : Children()) {
        if (CViewNode* found = child->FindById(id)) {
            return found;
        }
    }
    return nullptr;
}

CViewNode* CViewNode::GetElementAncestor() const {
    CViewNode* ancestor = parent_;
    while (ancestor && !ancestor->element_) {
        ancestor = ancestor->parent_;
    }
    return ancestor;
}

void CViewNode::SetX(int x) {
    const bool moved = x != x_;
    MoveTo({x, y_});
    OnMoved(UI_AXIS_HORIZONTAL);
    if (moved) {
        NotifyParentOfGeometry();
    }
}

void CViewNode::SetY(int y) {
    const bool moved = y != y_;
    MoveTo({x_, y});
    OnMoved(UI_AXIS_VERTICAL);
    if (moved) {
        NotifyParentOfGeometry();
    }
}

void CViewNode::SetPosition(UI_POINT position) {
    const bool moved = position != GetPosition();
    MoveTo(position);
    OnMoved(UI_AXIS_HORIZONTAL);
    OnMoved(UI_AXIS_VERTICAL);
    if (moved) {
        NotifyParentOfGeometry();
    }
}

void CViewNode::MoveTo(UI_POINT position) {
    if (position == GetPosition()) {
        return;
    }
    InvalidateSubtree();
    x_ = position.X;
    y_ = position.Y;
    MarkAlignmentStale();
    UpdateAbsolutePosition();
    InvalidateSubtree();
}

void CViewNode::SetOriginNode(CViewNode* origin) {
    InvalidateSubtree();
    origin_node_ = origin;
    UpdateAbsolutePosition();
    InvalidateSubtree();
}

void CViewNode::UpdateAbsolutePosition() {
    const CViewNode* origin = origin_node_;
    absolute_ = origin ? UI_POINT{origin->absolute_.X + x_, origin->absolute_.Y + y_} : GetPosition();
    if (canvases_freed_ && visible_) {
        CCompositor::GetInstance().RequestRender();
    }
    for (CViewNode* child : Children()) {
        child->UpdateAbsolutePosition();
    }
}

void CViewNode::OnMoved(UI_AXIS axis) {
    NotifyListeners(axis == UI_AXIS_VERTICAL ? UI_EVENT_Y : UI_EVENT_X);
    if (element_) {
        axis == UI_AXIS_VERTICAL ? element_->OnYChanged() : element_->OnXChanged();
    }
}

void CViewNode::SetWidth(int width) {
    Resize(UI_AXIS_HORIZONTAL, width);
}

void CViewNode::SetHeight(int height) {
    Resize(UI_AXIS_VERTICAL, height);
}

void CViewNode::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void CViewNode::Resize(UI_AXIS axis, int length) {
    const bool vertical = axis == UI_AXIS_VERTICAL;
    const bool resized = length != GetLength(axis);
    if (resized) {
        InvalidateSubtree();
        (vertical ? height_ : width_) = length;
        MarkAlignmentStale();
        for (CViewNode* child : Children()) {
            child->MarkAlignmentStale();
        }
        canvas_.reset();
        snapshot_.reset();
        InvalidateSubtree();
        MarkDirty();
    }
    RunLayout();
    if (parent_) {
        parent_->Relayout();
    }
    ApplyAlignment();
    NotifyListeners(vertical ? UI_EVENT_HEIGHT : UI_EVENT_WIDTH);
    if (element_) {
        vertical ? element_->OnHeightChanged() : element_->OnWidthChanged();
    }
    if (resized) {
        NotifyParentOfGeometry();
    }
    if (constrain_on_resize_) {
        ConstrainToClipAncestor();
    }
}

void CViewNode::NotifyParentOfGeometry() {
    if (!parent_) {
        return;
    }
    if (parent_->laying_out_) {
        parent_->child_changed_in_layout_ = true;
        return;
    }
    parent_->AutoSize();
    if (parent_ && !layout_exempt_) {
        parent_->Relayout();
    }
}

void CViewNode::AutoSize() {
    const bool fit_width = auto_size_ || auto_width_;
    const bool fit_height = auto_size_ || auto_height_;
    if (!fit_width && !fit_height) {
        return;
    }
    UI_POINT extent;
    for (const CViewNode* child : Children()) {
        if (child->visible_) {
            extent.X = std::max(extent.X, child->x_ + child->width_);
            extent.Y = std::max(extent.Y, child->y_ + child->height_);
        }
    }
    if (fit_width && extent.X != width_) {
        SetWidth(extent.X + auto_width_extra1_ + auto_width_extra2_);
    }
    if (fit_height && extent.Y != height_) {
        SetHeight(extent.Y);
    }
}

void CViewNode::SetHorizontalAlignment(UI_ALIGNMENT alignment) {
    horizontal_alignment_ = alignment;
    ApplyAlignment();
}

void CViewNode::SetVerticalAlignment(UI_ALIGNMENT alignment) {
    vertical_alignment_ = alignment;
    ApplyAlignment();
}

void CViewNode::SetMarginX(int margin) {
    if (margin != margin_x_) {
        margin_x_ = margin;
        MarkAlignmentStale();
    }
}

void CViewNode::SetMarginY(int margin) {
    if (margin != margin_y_) {
        margin_y_ = margin;
        MarkAlignmentStale();
    }
}

// Every resize aligns the subtree below it; only the nodes that moved, changed size or margins or parents since they
// were last aligned can stand elsewhere than their alignment puts them, so only those are aligned again.
void CViewNode::ApplyAlignment() {
    AlignToParent();
    AlignStaleBelow();
}

void CViewNode::AlignToParent() {
    if (!parent_) {
        return;
    }
    if (const auto x = AlignedStart(horizontal_alignment_, parent_->width_, width_, margin_x_)) {
        SetX(*x);
    }
    if (const auto y = AlignedStart(vertical_alignment_, parent_->height_, height_, margin_y_)) {
        SetY(*y);
    }
    // The listeners of a move may have moved it again, or resized it or its parent.
    const auto x = AlignedStart(horizontal_alignment_, parent_->width_, width_, margin_x_);
    const auto y = AlignedStart(vertical_alignment_, parent_->height_, height_, margin_y_);
    alignment_stale_ = false;
    if ((x && *x != x_) || (y && *y != y_)) {
        MarkAlignmentStale();
    }
}

void CViewNode::AlignStaleBelow() {
    // Cleared first: a listener that the walk runs may mark a node that the walk has passed.
    if (!std::exchange(stale_below_, false)) {
        return;
    }
    for (CViewNode* child : Children()) {
        if (child->alignment_stale_) {
            child->AlignToParent();
        }
        child->AlignStaleBelow();
    }
}

void CViewNode::MarkAlignmentStale() {
    alignment_stale_ = true;
    for (CViewNode* ancestor = parent_; ancestor && !ancestor->stale_below_; ancestor = ancestor->parent_) {
        ancestor->stale_below_ = true;
    }
}

void CViewNode::ConstrainToClipAncestor() {
    const CViewNode* clip = parent_;
    while (clip && !clip->clip_children_) {
        clip = clip->parent_;
    }
    const UI_RECT outer = clip ? clip->GetBounds() : CCompositor::GetInstance().GetScreenRect();
    const UI_RECT bounds = GetBounds();
    if (!outer.Contains(bounds)) {
        SetPosition({x_ + DistanceInto(bounds.Left, bounds.Right, outer.Left, outer.Right),
                     y_ + DistanceInto(bounds.Top, bounds.Bottom, outer.Top, outer.Bottom)});
    }
}

void CViewNode::AttachLayout(std::unique_ptr<CLayout> layout) {
    layout_ = std::move(layout);
    RunLayout();
}

// Every child that a layout moves would ask for another pass, so those requests are answered once, afterwards.
void CViewNode::RunLayout() {
    if (!layout_ || laying_out_) {
        return;
    }
    {
        const ScopedValue in_layout(laying_out_, true);
        layout_->Layout(*this);
    }
    if (std::exchange(child_changed_in_layout_, false)) {
        AutoSize();
        NotifyListeners(UI_EVENT_RELAYOUT);
    }
}

void CViewNode::Relayout() {
    RunLayout();
    NotifyListeners(UI_EVENT_RELAYOUT);
}

void CViewNode::RelayoutAndFit() {
    Relayout();
    if (layout_) {
        AutoSize();
    }
}

void CViewNode::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    InvalidateSubtree();
    visible_ = visible;
    InvalidateSubtree();
    MarkDirty();
    RunLayout();
    if (parent_) {
        parent_->RelayoutAndFit();
    }
}

CEventListener* CViewNode::AddListener(UINT32 mask, std::function<void()> action) {
    return listeners_.emplace_back(MakeRef<CEventListener>(this, mask, std::move(action))).get();
}

void CViewNode::RemoveListener(CEventListener* listener) {
    if (auto entry = std::find(listeners_.begin(), listeners_.end(), listener); entry != listeners_.end()) {
        listener->Cancel();
        listeners_.erase(entry);
    }
}

void CViewNode::NotifyListeners(UI_NODE_EVENT event) {
    for (const RefPtr<CEventListener>& listener : listeners_) {
        listener->MarkPending(event);
    }
}
