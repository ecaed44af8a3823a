#pragma once

#include "setup/items/item.h"

// What the factory made: a control under the parent node, which owns it, or for kNode a bare node of the screen's size
// with no parent, which only the holder of the result keeps.
struct ITEM_WIDGET {
    CControl* Control = nullptr;
    RefPtr<CViewNode> BareNode;
};

ITEM_WIDGET CreateItemWidget(ElementKind kind, CViewNode* parent);
