#pragma once

#include <functional>

#include "tools/fans/fan_settings.h"

// Asks which chassis fans are to share a profile, and returns at once. `current` is always among them. Ok calls `apply`
// for each of them; both buttons then call `close`, which must show the next page.
void ShowChassisDialog(FAN_HEADER current, std::function<void(FAN_HEADER)> apply, std::function<void()> close);
