#pragma once

#include "ui/controls/list_item.h"

// A list item on its own: it takes the focus and reports CONTROL_ACTION_ACTIVATE. It starts as wide as its parent.
class CListButton final : public CListItem {
public:
    explicit CListButton(CViewNode* parent);

    bool OnKey(SETUP_ACTION action) override;
};
