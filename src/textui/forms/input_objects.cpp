#include "textui/forms/input_objects.h"

#include "platform/uefi/console.h"

TEXT_HOTKEY::TEXT_HOTKEY(UINT16 scan_code, std::function<void()> handler)
    : scan_code_(scan_code), handler_(std::move(handler)) {}

bool TEXT_HOTKEY::Matches(const TextAction& action) const {
    return action.MatchesKey(scan_code_, CHAR_NULL, 0);
}

bool TEXT_HOTKEY::HandleAction(TextAction& action) {
    if (!Matches(action)) {
        return false;
    }
    if (handler_) {
        handler_();
    }
    action.Clear();
    return true;
}

TEXT_CLICK_AREA::TEXT_CLICK_AREA(Bounds bounds, Handler handler) : bounds_(bounds), handler_(std::move(handler)) {}

bool TEXT_CLICK_AREA::HandleAction(TextAction& action) {
    const POINTER_EVENT* pointer = action.Pointer();
    if (!pointer || pointer->Column < bounds_.Left || pointer->Column > bounds_.Right || pointer->Row < bounds_.Top ||
        pointer->Row > bounds_.Bottom) {
        return false;
    }
    if (handler_) {
        handler_(action.Command(), pointer->Row - bounds_.Top);
    }
    action.Clear();
    return true;
}
