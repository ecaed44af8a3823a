#pragma once

#include <optional>
#include <vector>

#include "engine/setup_action.h"

#include "ui/geometry.h"
#include "ui/view_node.h"
#include "ui/watch.h"

// Hands pointer events to the nodes under the pointer and decides what is a click. Points are in screen pixels.
class CMouseDispatcher {
public:
    static CMouseDispatcher& GetInstance();

    // Where hit tests start. Without a root every event is ignored.
    void SetRoot(CViewNode* root) { root_ = root; }
    // Keeps the present root, before another takes its place. Nothing takes it back.
    void PushRoot() { root_stack_.push_back(root_); }
    size_t GetPushedRootCount() const { return root_stack_.size(); }

    void OnPointerMove(UI_POINT point);
    void OnPrimaryDown(UI_POINT point);
    void OnPrimaryUp(UI_POINT point);
    void OnSecondaryDown(UI_POINT point);
    // Also ends the press, so that the next primary press is no drag of the node.
    void OnSecondaryUp(UI_POINT point);
    void OnThirdButton(UI_POINT point);
    // No device reports these buttons today.
    void OnExtraButton1(UI_POINT point);
    void OnExtraButton2(UI_POINT point);
    void OnExtraButton3(UI_POINT point);
    // Releases the pressed node without a click.
    void CancelPress(UI_POINT point);
    // Ends the hover without a leave event, so no owner is called.
    void ResetHover();

    // A key side of its own, which no loop calls: it hands keys to the node that SetFocus named.
    void OnKey(SETUP_ACTION action);
    void SetFocus(CViewNode* node) { key_node_ = node; }
    // Forgets the root and the kept roots.
    void Clear();

private:
    CViewNode* HitTest(UI_POINT point) const;
    template <void (CViewNode::*Event)(const UI_POINTER_EVENT&)>
    void PressOtherButton(UI_POINT point);

    NodeWatch key_node_;
    std::vector<NodeWatch> root_stack_;
    NodeWatch root_;
    NodeWatch pressed_;
    NodeWatch hovered_;
    std::optional<UI_POINT> press_point_;  // Gone once the pointer has moved: the release is then no click.
};
