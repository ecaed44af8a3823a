#pragma once

#include "ui/control.h"

// A window onto a larger node, which the pointer drags and flings. A vertical view shows the position with a thumb.
class CScrollView final : public CElement {
public:
    CScrollView(CViewNode* parent, UI_AXIS axis);

    void SetAxis(UI_AXIS axis);
    // Once, with a child of the view's node.
    void SetContent(CViewNode* content);
    void StopFling() { scroller_.StopFling(); }
    // The edge of the view beyond which a part of the content sticks out; nothing for any other node.
    std::optional<SCROLL_EDGE> FindHidingEdge(const CViewNode* part) const;

    void OnPointerDown(const UI_POINTER_EVENT& event) override;
    void OnPointerUp(const UI_POINTER_EVENT& event) override;
    void OnWidthChanged() override { FollowSizes(); }
    void OnHeightChanged() override { FollowSizes(); }
    void OnMessage(UI_MESSAGE message) override;
    void OnRemoved() override;

private:
    void FollowSizes();
    void PlaceThumb();

    UI_AXIS axis_;
    CKineticScroller scroller_;
    CViewNode* content_ = nullptr;
    CViewNode* thumb_ = nullptr;
    int overhang_ = 0;  // How much longer than the view the content is.
};
