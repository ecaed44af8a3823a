#pragma once

#include "setup/items/item.h"

// Makes a control of the kind's class under `parent`, which owns it. Null for kViewNode, which has no control.
CControl* CreateItemWidget(ElementKind kind, CViewNode* parent);

// The node of a kViewNode item: without a parent, and as large as the screen.
RefPtr<CViewNode> CreateItemViewNode();
