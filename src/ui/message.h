#pragma once

#include "platform/uefi/types.h"

// What controls tell their containers, through CViewNode::SendMessageToAncestors.
enum UI_MESSAGE : UINT32 {
    UI_MSG_LAYOUT_CHANGED = 3,          // A child changed its size or its place among its siblings.
    UI_MSG_IGNORED_BY_PANELS = 0x9001,  // A panel keeps it from its ancestors.
    UI_MSG_LEFT = 0x9006,
    UI_MSG_RIGHT = 0x9007,
    UI_MSG_UP = 0x9008,
    UI_MSG_DOWN = 0x9009,
    UI_MSG_REVEAL_FOCUSED = 0x900C,  // Scroll gLastFocusedNode into view.
    UI_MSG_NEXT = 0x900D,
    UI_MSG_COLLAPSE = 0x900E,
    UI_MSG_EXPAND = 0x900F,
    UI_MSG_PAGE_UP = 0x9010,
    UI_MSG_PAGE_DOWN = 0x9011,
    UI_MSG_HOME = 0x9012,
    UI_MSG_END = 0x9013,
    UI_MSG_FOCUS_GAINED = 0x10001,
    UI_MSG_FOCUS_LOST = 0x10002,
    UI_MSG_HOVER_ENTER = 0x10003,
    UI_MSG_HOVER_LEAVE = 0x10004,
    UI_MSG_POPUP_CLOSED = 0x10009,
};
