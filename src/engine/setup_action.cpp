#include "engine/setup_action.h"

#include "platform/text.h"
#include "platform/uefi/console.h"

namespace {

constexpr UINT32 kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
constexpr UINT32 kEitherControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;
constexpr UINT32 kEitherAlt = EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED;
constexpr UINT32 kEitherLogo = EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED;

struct KeyAction {
    SETUP_ACTION Action;
    CHAR16 UnicodeChar;
    UINT16 ScanCode = SCAN_NULL;
    UINT32 ShiftState = 0;
};

constexpr KeyAction kKeyActionTable[] = {
    {SETUP_ACTION_SELECT, CHAR_CARRIAGE_RETURN},
    {SETUP_ACTION_TAB, CHAR_TAB},
    {SETUP_ACTION_SHIFT_TAB, CHAR_TAB, SCAN_NULL, kEitherShift},
    {SETUP_ACTION_BACKSPACE, CHAR_BACKSPACE},
    {SETUP_ACTION_MINUS, u'-'},
    {SETUP_ACTION_SPACE, u' '},
    {SETUP_ACTION_PLUS, u'+'},
    {SETUP_ACTION_LEFT, CHAR_NULL, SCAN_LEFT},
    {SETUP_ACTION_RIGHT, CHAR_NULL, SCAN_RIGHT},
    {SETUP_ACTION_UP, CHAR_NULL, SCAN_UP},
    {SETUP_ACTION_DOWN, CHAR_NULL, SCAN_DOWN},
    {SETUP_ACTION_ESCAPE, CHAR_NULL, SCAN_ESC},
    {SETUP_ACTION_PAGE_UP, CHAR_NULL, SCAN_PAGE_UP},
    {SETUP_ACTION_PAGE_DOWN, CHAR_NULL, SCAN_PAGE_DOWN},
    {SETUP_ACTION_SCROLL_UP, u'k'},
    {SETUP_ACTION_SCROLL_DOWN, u'm'},
    {SETUP_ACTION_HOME, CHAR_NULL, SCAN_HOME},
    {SETUP_ACTION_END, CHAR_NULL, SCAN_END},
};

constexpr UINT8 Background(UINT8 color) {
    return EFI_TEXT_ATTR(EFI_BLACK, color);
}

}  // namespace

bool MatchKeyShiftState(UINT32 have, UINT32 want) {
    UINT32 settled = EFI_SHIFT_STATE_VALID;
    for (const UINT32 pair : {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo}) {
        if ((want & pair) == pair && (have & pair) != 0) {
            settled |= pair;
        }
    }
    return ((have ^ want) & ~settled) == 0;
}

SETUP_ACTION MapKeyToActionDefault(UI_KEY_RECORD key) {
    for (const KeyAction& row : kKeyActionTable) {
        if (row.UnicodeChar == key.UnicodeChar && row.ScanCode == key.ScanCode &&
            MatchKeyShiftState(key.KeyShiftState, row.ShiftState)) {
            return row.Action;
        }
    }
    const CHAR16 upper = ToUpperAscii(key.UnicodeChar);
    if (upper >= u'A' && upper <= u'Z') {
        return SETUP_ACTION_ALPHA;
    }
    return IsDigit(key.UnicodeChar) ? SETUP_ACTION_NUMERIC : SETUP_ACTION_NONE;
}

SETUP_ACTION MapPointerToActionDefault(const POINTER_EVENT& event) {
    switch (event.Kind) {
    case POINTER_EVENT_SECONDARY_CLICK:
        return SETUP_ACTION_ESCAPE;
    case POINTER_EVENT_CLICK:
        return SETUP_ACTION_CLICK;
    case POINTER_EVENT_DOUBLE_CLICK:
        return SETUP_ACTION_SELECT;
    case POINTER_EVENT_HELD:
        return SETUP_ACTION_POINTER_HELD;
    case POINTER_EVENT_RELEASED:
        return SETUP_ACTION_POINTER_RELEASED;
    default:
        return SETUP_ACTION_NONE;
    }
}

void GetControlColorsDefault(CONTROL_COLORS& colors) {
    colors = {
        .TextBackground = Background(EFI_LIGHTGRAY),
        .TextForeground = EFI_DARKGRAY,
        .TabBackground = Background(EFI_LIGHTGRAY),
        .TabForeground = EFI_BLUE,
        .SelectedBackground = Background(EFI_LIGHTGRAY),
        .SelectedForeground = EFI_WHITE,
        .Background = Background(EFI_LIGHTGRAY),
        .Foreground = EFI_BLUE,
        .LabelBackground = Background(EFI_LIGHTGRAY),
        .SelectedLabelForeground = EFI_WHITE,
        .LabelForeground = EFI_BLUE,
        .EditBackground = Background(EFI_BLUE),
        .EditForeground = EFI_WHITE,
        .PopupForeground = EFI_WHITE,
        .PopupBackground = Background(EFI_BLUE),
    };
}
