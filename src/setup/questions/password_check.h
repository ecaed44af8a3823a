// The rules by which a password question is set, changed and cleared.
#pragma once

#include <string>

#include "engine/database/records.h"

// What the user typed; it is wiped when this goes.
struct PasswordFields {
    ~PasswordFields();

    std::u16string Current;
    std::u16string New;
    std::u16string Confirmation;
};

enum class PasswordCheck {
    kStored,
    kClearRequested,  // The right current password and no new one; nothing has changed yet.
    kInvalid,         // Also when the new password could not be stored, or its driver refused it.
    kWrongCurrent,
};

// Whether the current password must be typed before a new one is taken.
bool NeedsCurrentPassword(const CONTROL_INFO& question);

// Stores the new password in the cache when all is well; otherwise the old one stays.
PasswordCheck CheckPasswordFields(const CONTROL_INFO& question, PasswordFields fields);

// False when the old password stays.
bool ClearPassword(const CONTROL_INFO& question);
