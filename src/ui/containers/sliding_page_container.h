#pragma once

#include "ui/containers/page_container.h"

// The root of a dialog: the focus goes round its children and never leaves.
class CSlidingPageContainer final : public CPageContainer {
public:
    explicit CSlidingPageContainer(CViewNode* parent);

    // Glides from `start` to `end`, and is then put at `rest`.
    void StartMove(UI_POINT start, UI_POINT end, UI_POINT rest);

    void OnMessage(UI_MESSAGE message) override;

private:
    CAnimator move_;
    UI_POINT move_start_;
    UI_POINT move_end_;
    UI_POINT move_rest_;
};
