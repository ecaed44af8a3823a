#pragma once

#include "ui/control.h"

class CScrollView;

// A container whose children sit on an inner node that a scroll view moves behind the control's content node.
class CScrollingContainer : public CControl {
public:
    CViewNode* GetContentNode() override { return inner_node_; }
    CViewNode* GetViewportNode() const { return content_node_; }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CScrollingContainer(CViewNode* parent, UI_AXIS axis);

    // Scrolls an item to that edge when it lies in the inner node and sticks out beyond the edge.
    void Reveal(const CViewNode* item, UI_AXIS axis, SCROLL_EDGE edge, int margin);
    // The nearest focusable node before or after the child that has the focus.
    CViewNode* FindBeforeFocusedChild() const;
    CViewNode* FindAfterFocusedChild() const;
    // Home and End along the whole focus chain; false when it has no enabled node.
    bool FocusChainStart(UI_AXIS axis);
    bool FocusChainEnd(UI_AXIS axis);

    CScrollView* const scroll_view_;
    CViewNode* const inner_node_;

private:
    void FitToViewport(UI_AXIS axis, bool inner_follows_children);
};
