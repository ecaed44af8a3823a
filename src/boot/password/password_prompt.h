#pragma once

#include "engine/password.h"

// Default of HOOK_POST_PASSWORD_CHECK: asks for a password when a user password is set. True when a prompt ran; never
// returns after a failed one.
bool CheckPowerOnPassword();
// Member of HOOK_POST_PASSWORD_CHECK.
bool PostPasswordCheckOverride();

// Member of HOOK_SETUP_ENTRY_CHECK: asks when an administrator password is set, else grants full access. Never returns
// after a failed prompt.
void CheckSetupPassword();

// The text prompt. Each wrong password costs one of `tries`; PASSWORD_ACCESS_NONE when they run out.
PASSWORD_ACCESS PromptPassword(UINTN& tries);

// Sets gPasswordAccess and publishes a granted level in "SystemAccess".
EFI_STATUS SetPasswordAccess(PASSWORD_ACCESS level);
