#pragma once

#include <span>

#include "boot/flow/boot_flow_table.h"

// Members of HOOK_CHECK_POST_KEYS, in this order. They record requests in gEnterSetup and gBootFlow.
void PollPostHotKeys();
void CallPlatformKeyHook();
void CheckSetupRequestHob();

// Member of HOOK_BEFORE_UEFI_BOOT.
void ClosePostKeyTimerBeforeBoot();

// Another module's POST hot key: true, with the handler to run as the boot flow, when the key is its own.
using ModuleHotKeyCallback = BOOLEAN(EFIAPI*)(CHAR16 character, UINT16 scan_code, UINT32 shift_state,
                                              BootFlowHandler* handler);

// The callbacks built into the driver. This board has none.
extern std::span<const ModuleHotKeyCallback> gModuleHotKeys;
