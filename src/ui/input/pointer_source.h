#pragma once

#include <optional>

#include "platform/modules/pointer_device.h"
#include "ui/geometry.h"

enum UI_POINTER_BUTTON {
    UI_BUTTON_NONE,
    UI_BUTTON_PRIMARY,
    UI_BUTTON_SECONDARY,
    UI_BUTTON_THIRD,
    UI_BUTTON_WHEEL_UP,
    UI_BUTTON_WHEEL_DOWN,
};

struct UI_POINTER_STATE {
    UI_POINT Position;
    UI_POINTER_BUTTON Button = UI_BUTTON_NONE;
};

// Turns the pointer device's position and button code into changes for the input manager.
class CPointerSource {
public:
    // Takes the device's present state as known, so the first report is a real change.
    explicit CPointerSource(POINTER_DEVICE_PROTOCOL& device);

    // Nothing when position and buttons are as they were, unless the pointer is over the input panel.
    std::optional<UI_POINTER_STATE> GetState();
    POINTER_DEVICE_PROTOCOL& GetDevice() const { return device_; }

private:
    UI_POINT ReadPosition();
    UINT32 ReadButtonCode();

    POINTER_DEVICE_PROTOCOL& device_;
    UI_POINT last_position_;
    UINT32 last_button_code_;
};
