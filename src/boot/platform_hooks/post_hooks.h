#pragma once

// The platform's hook members during POST and around a boot.

#include "platform/services.h"

// HOOK_ENGINE_READY.
void InitPostDefaults();
// Turns the operating system's request to boot into the firmware interface into a boot flow.
void HandleOsIndications();

// HOOK_DRAW_QUIET_BOOT_LOGO and HOOK_POST_SCREEN_REPAINT: tells other modules once there is console input.
void SignalConInReady();
// HOOK_DRAW_QUIET_BOOT_LOGO: carries out a reset that another module put off until the screen was up.
void ProcessPendingResetRequest();

// HOOK_BEFORE_UEFI_BOOT and HOOK_AFTER_UEFI_BOOT.
EFI_STATUS CallBeforeUefiBootHook();
EFI_STATUS CallAfterUefiBootHook();

// HOOK_AFTER_SAVE.
EFI_STATUS IncrementSetUpdateCount();
