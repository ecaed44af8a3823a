#pragma once

#include "ui/control.h"
#include "ui/timer.h"

// How a page answers the navigation messages of its children. "Up" hands the message to the enclosing container.
enum PAGE_NAVIGATION : int {
    PAGE_NAV_WRAP = 0,           // All four arrows step through the children and wrap.
    PAGE_NAV_FLOW = 1,           // The same, but go up at either end. A page on the root wraps.
    PAGE_NAV_ROW_TAB_WRAPS = 2,  // Left and right step and go up at the ends; Tab steps and wraps.
    PAGE_NAV_ROW_EXIT_DOWN = 3,  // Left and right wrap; down goes up.
    PAGE_NAV_ROW_EXIT_UP = 4,    // Left and right wrap; up goes up.
    PAGE_NAV_ROW_EXIT_BOTH = 5,  // Left and right wrap; up and down go up.
    PAGE_NAV_ROW_CLOSED = 6,     // Left and right stop at the ends. A page on the root wraps.
    PAGE_NAV_TRANSPARENT = 7,    // Every message goes up.
};

// Holds the controls of a page, a dialog or a part of one. It moves the focus among its children, reports unhandled
// keys and timer ticks to its owner, and plays the page transition.
class CPageContainer : public CControl {
public:
    static constexpr CLASS_INFO kClassInfo{u"CPageContainer"};
    static constexpr UINT32 kTransitionMs = 400;

    explicit CPageContainer(CViewNode* parent);

    // Slides the page in from the right or, after SetFading, fades it out and hides it. Refreshes wait until it ends.
    void StartTransition();
    // Jumps to the end of a running transition.
    void StopTransition();
    // For the next transition only.
    void SetFading(bool fading) { fade_next_ = fading; }

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return GetNode(); }
    bool OnKey(SETUP_ACTION action) override;
    void OnMessage(UI_MESSAGE message) override;
    void OnTimer() override;
    void OnRemoved() override;

protected:
    enum Direction { kBackward, kForward };

    // Focuses the nearest child in that direction that can take the focus; false when there is none.
    bool StepFocus(Direction direction, bool wrap);

private:
    bool FocusAlongChain(SETUP_ACTION action);
    bool FocusChainEnd();
    void Navigate(UI_MESSAGE message);
    bool IsOnPageRoot() const;
    void OnTransitionStep(double progress);
    void OnTransitionEnd();

    PAGE_NAVIGATION navigation_ = PAGE_NAV_FLOW;
    bool enter_afresh_ = false;
    CTimer refresh_timer_;
    CAnimator transition_;
    std::optional<UI_POINT> home_;  // Where the page stood before its first transition.
    bool fade_next_ = false;
    bool fading_ = false;
};
