#pragma once

#include "ui/containers/scrolling_container.h"

// A row of items. The arrows move the focus along it and keep the focused item in view.
class CHorizontalListContainer final : public CScrollingContainer {
public:
    static constexpr CLASS_INFO kClassInfo{u"CHorizontalListContainer"};

    explicit CHorizontalListContainer(CViewNode* parent);

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnMessage(UI_MESSAGE message) override;

private:
    bool MoveLeft();
    bool MoveRight();
    bool MoveTo(CViewNode* item, SCROLL_EDGE edge);

    bool activate_on_focus_ = false;
    bool no_wrap_ = false;
};
