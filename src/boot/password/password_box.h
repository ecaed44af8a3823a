#pragma once

// The screen of the password prompt. Each step goes to the POST manager's override when there is one. They poll for
// keys, because the power-on prompt runs at TPL_CALLBACK.

#include <array>

#include "engine/password.h"
#include "platform/uefi/hii.h"

struct PasswordFieldPosition {
    UINTN Column = 0;
    UINTN Row = 0;
};

// Terminated, and zero behind the terminator.
using PasswordText = std::array<CHAR16, kPasswordLength + 1>;

// Draws the box around an entry field `width` cells wide.
PasswordFieldPosition DrawPasswordBox(EFI_STRING_ID title, UINTN width);

// EFI_ABORTED for Esc. An override may also give up with EFI_TIMEOUT.
EFI_STATUS ReadPasswordText(PasswordText& text, PasswordFieldPosition field);

void ShowInvalidPassword(PasswordFieldPosition field, bool wait_for_enter);

// Drops the keys that are waiting.
void ResetKeyboard();

// Ignores every key from here on, so that only a reset goes further.
[[noreturn]] void DiscardKeysForever();
