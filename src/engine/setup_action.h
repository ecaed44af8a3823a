// What a key or a pointer event means to a control, and the colours of the text screens.
#pragma once

#include "platform/modules/key_code.h"

enum SETUP_ACTION : UINT32 {
    SETUP_ACTION_NONE = 0,
    SETUP_ACTION_LEFT = 1,
    SETUP_ACTION_RIGHT = 2,
    SETUP_ACTION_UP = 3,
    SETUP_ACTION_DOWN = 4,
    SETUP_ACTION_PAGE_UP = 5,
    SETUP_ACTION_PAGE_DOWN = 6,
    SETUP_ACTION_TAB = 7,
    SETUP_ACTION_SHIFT_TAB = 8,
    SETUP_ACTION_SELECT = 9,
    SETUP_ACTION_PLUS = 10,
    SETUP_ACTION_MINUS = 11,
    SETUP_ACTION_BACKSPACE = 12,
    SETUP_ACTION_ESCAPE = 13,
    SETUP_ACTION_ALPHA = 14,
    SETUP_ACTION_NUMERIC = 15,
    SETUP_ACTION_SCROLL_UP = 16,
    SETUP_ACTION_SCROLL_DOWN = 17,
    SETUP_ACTION_HOME = 18,
    SETUP_ACTION_END = 19,
    SETUP_ACTION_CLICK = 20,
    SETUP_ACTION_POINTER_HELD = 21,
    SETUP_ACTION_POINTER_RELEASED = 22,
    SETUP_ACTION_SPACE = 24,
    SETUP_ACTION_SHOW_LAST = 25,  // No key: a page sends it to a list that it has just added an item to.
};

enum POINTER_EVENT_KIND : UINT32 {
    POINTER_EVENT_SECONDARY_CLICK = 1,
    POINTER_EVENT_CLICK = 2,
    POINTER_EVENT_DOUBLE_CLICK = 4,
    POINTER_EVENT_HELD = 6,
    POINTER_EVENT_RELEASED = 9,
};

// A pointer event on the text screen.
struct POINTER_EVENT {
    UINT32 Row;
    UINT32 Column;
    UINT32 Kind;  // A POINTER_EVENT_KIND, or a code that means nothing to the controls.
};

// Halves of text attributes: a foreground is the low nibble, a background the high one.
struct CONTROL_COLORS {
    UINT8 TextBackground;
    UINT8 TextForeground;
    UINT8 TabBackground;
    UINT8 TabForeground;
    UINT8 SelectedBackground;
    UINT8 SelectedForeground;
    UINT8 Background;
    UINT8 Foreground;
    UINT8 LabelBackground;
    UINT8 SelectedLabelForeground;
    UINT8 LabelForeground;
    UINT8 EditBackground;
    UINT8 EditForeground;
    UINT8 PopupForeground;
    UINT8 PopupBackground;
};

// A modifier pair with both bits set in `want` stands for either key of the pair. The valid bit is ignored.
bool MatchKeyShiftState(UINT32 have, UINT32 want);

// Members of the key, pointer and colour hooks. Controls call MapKeyToAction and its siblings in hooks.h.
SETUP_ACTION MapKeyToActionDefault(UI_KEY_RECORD key);
SETUP_ACTION MapPointerToActionDefault(const POINTER_EVENT& event);
void GetControlColorsDefault(CONTROL_COLORS& colors);
