#pragma once

#include <functional>

#include "ui/value.h"

// What a control stands for. An owner derives its own record from this and casts back in its callback.
struct CONTROL_CONTEXT {};

// These share their range with SETUP_ACTION: a page reports a key that nothing handled under the key's own code.
enum CONTROL_ACTION : UINT32 {
    CONTROL_ACTION_ITEM_FOCUSED = 3,
    CONTROL_ACTION_ACTIVATE = 9,
    CONTROL_ACTION_CLOSE = 13,
    CONTROL_ACTION_TIMER = 23,
    CONTROL_ACTION_FOCUSED = 26,
    CONTROL_ACTION_UNFOCUSED = 27,
    CONTROL_ACTION_HOVER_ENTER = 28,
    CONTROL_ACTION_HOVER_LEAVE = 29,
    CONTROL_ACTION_FOCUS_ITEM = 30,
    CONTROL_ACTION_EDIT_START = 31,
    CONTROL_ACTION_LABEL_CLICK = 32,
};

struct CONTROL_EVENT {
    UINT32 Action = 0;  // A CONTROL_ACTION, or a SETUP_ACTION for a key.
    // Empty where an action has no detail. A password box takes back the character that the owner leaves here.
    UI_VALUE Value{};
    CONTROL_CONTEXT* Item = nullptr;  // CONTROL_ACTION_FOCUS_ITEM: the context of the control that has the focus.
    bool IsKey = false;               // A page passes on a key; CInputManager::GetLastKey has it.
    bool Handled = false;             // The owner sets it to keep such a key from the pages further up.
};

// The context is null when the control has none, and from the moment the control leaves the tree.
using CONTROL_CALLBACK = std::function<void(CONTROL_CONTEXT* context, CONTROL_EVENT& event)>;
