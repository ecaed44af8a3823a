#pragma once

#include <optional>

#include "ui/geometry.h"
#include "ui/watch.h"

// Hands pointer events to the nodes under the pointer and decides what is a click. Points are in screen pixels.
class CMouseDispatcher {
public:
    static CMouseDispatcher& GetInstance();

    // Where hit tests start. Without a root every event is ignored.
    void SetRoot(CViewNode* root) { root_ = root; }

    void OnPointerMove(UI_POINT point);
    void OnPrimaryDown(UI_POINT point);
    void OnPrimaryUp(UI_POINT point);
    void OnSecondaryDown(UI_POINT point);
    void OnSecondaryUp();
    void OnThirdButton(UI_POINT point);
    // Releases the pressed node without a click.
    void CancelPress(UI_POINT point);
    // Ends the hover without a leave event, so no owner is called.
    void ResetHover();

private:
    CViewNode* HitTest(UI_POINT point) const;

    NodeWatch root_;
    NodeWatch pressed_;
    NodeWatch hovered_;
    std::optional<UI_POINT> press_point_;  // Gone once the pointer has moved: the release is then no click.
};
