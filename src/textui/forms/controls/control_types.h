#pragma once

#include <memory>

#include "textui/forms/controls/form_control.h"

// The control for the record's type; null for a record that cannot be shown in text mode.
std::unique_ptr<FORM_CONTROL> CreateFormControl(const ControlSetup& setup);
