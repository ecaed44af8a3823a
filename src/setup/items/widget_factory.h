#pragma once

#include "setup/items/item.h"

// Makes a control of the kind's class under `parent`, which owns it.
CControl* CreateItemWidget(ElementKind kind, CViewNode* parent);
