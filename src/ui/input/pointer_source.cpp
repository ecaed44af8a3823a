#include "ui/input/pointer_source.h"

#include "ui/toolkit_host.h"

namespace {

UI_POINTER_BUTTON ButtonOfCode(UINT32 code) {
    switch (code) {
    case POINTER_CODE_PRIMARY:
        return UI_BUTTON_PRIMARY;
    case POINTER_CODE_SECONDARY:
        return UI_BUTTON_SECONDARY;
    case POINTER_CODE_THIRD:
        return UI_BUTTON_THIRD;
    case POINTER_CODE_WHEEL_UP:
        return UI_BUTTON_WHEEL_UP;
    case POINTER_CODE_WHEEL_DOWN:
        return UI_BUTTON_WHEEL_DOWN;
    default:
        return UI_BUTTON_NONE;
    }
}

}  // namespace

CPointerSource::CPointerSource(POINTER_DEVICE_PROTOCOL& device)
    : device_(device), last_position_(ReadPosition()), last_button_code_(ReadButtonCode()) {}

std::optional<UI_POINTER_STATE> CPointerSource::GetState() {
    const UI_POINT position = ReadPosition();
    // Over the input panel the buttons are the panel's, and every poll reports where the pointer is.
    const bool on_panel = GetToolkitHost().InputPanelHitTest(position.X, position.Y);
    const UINT32 code = on_panel ? POINTER_CODE_NONE : ReadButtonCode();
    if (!on_panel && position == last_position_ && code == last_button_code_) {
        return std::nullopt;
    }
    last_position_ = position;
    last_button_code_ = code;
    return UI_POINTER_STATE{position, ButtonOfCode(code)};
}

UI_POINT CPointerSource::ReadPosition() {
    UI_POINT position;
    INT32 z = 0;
    device_.Update(&device_);
    device_.GetPosition(&device_, &position.X, &position.Y, &z);
    return position;
}

UINT32 CPointerSource::ReadButtonCode() {
    UINT32 code = POINTER_CODE_NONE;
    device_.GetButtonCode(&device_, &code);
    return code;
}
