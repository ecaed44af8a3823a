#pragma once

#include "ui/containers/scrolling_container.h"

// The scrolling column in which pages list their items. The keys move the focus and keep it in view.
class CVerticalListContainer final : public CScrollingContainer {
public:
    static constexpr CLASS_INFO kClassInfo{u"CVerticalListContainer"};

    explicit CVerticalListContainer(CViewNode* parent);

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnMessage(UI_MESSAGE message) override;

private:
    void Step(CViewNode* target, SCROLL_EDGE direction);
    CViewNode* ScrollToEdge(SCROLL_EDGE edge);
    void PageUp();
    void PageDown();
    void TurnPage(int distance);
};
