#include "boot/input/post_hot_keys.h"

#include <algorithm>
#include <utility>

#include "boot/options/key_options.h"
#include "boot/post/bgrt.h"
#include "boot/post/post_manager.h"
#include "boot/post/post_screen.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "platform/hob.h"
#include "platform/modules/boot_notifications.h"
#include "platform/modules/key_code.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "string_ids.h"
#include "textui/screen.h"

std::span<const ModuleHotKeyCallback> gModuleHotKeys;

namespace {

bool gBootMenuMessageShown = false;

const StateReset kReset([] {
    gModuleHotKeys = {};
    gBootMenuMessageShown = false;
});

// A record that only reports the toggle state is no key.
bool IsBareStateChange(const UI_KEY_RECORD& key) {
    return (key.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.ScanCode == SCAN_NULL &&
           key.UnicodeChar == CHAR_NULL;
}

bool IsKey(const UI_KEY_RECORD& key, UINT16 scan_code, CHAR16 character, UINT32 shift_state = 0) {
    return key.ScanCode == scan_code && key.UnicodeChar == character &&
           MatchKeyShiftState(key.KeyShiftState, shift_state);
}

const HOT_KEY_ENTRY* FindOptionHotKey(const UI_KEY_RECORD& key) {
    const auto entry = std::ranges::find_if(gHotKeys, [&key](const HOT_KEY_ENTRY& hot_key) {
        return IsKey(key, hot_key.ScanCode, hot_key.UnicodeChar, hot_key.ShiftState);
    });
    return entry == gHotKeys.end() ? nullptr : &*entry;
}

bool CallModuleHotKeyHandlers(const UI_KEY_RECORD& key) {
    for (const ModuleHotKeyCallback callback : gModuleHotKeys) {
        BootFlowHandler handler = nullptr;
        if (callback(key.UnicodeChar, key.ScanCode, key.KeyShiftState, &handler) && handler) {
            SetModuleHotKeyHandler(handler);
            return true;
        }
    }
    return false;
}

void RequestBootMenu() {
    if (!std::exchange(gBootMenuMessageShown, true)) {
        gPostManager.DisplayPostMessage(GetEngineString(kStrEnteringBootMenu).c_str());
    }
    gBootFlow = BOOT_FLOW_BOOT_MENU;
}

void LeaveLogo() {
    gQuietBoot = 0;
    ClearGraphicsScreen();
    InvalidateBgrt();
    InvokeHook(HOOK_LOGO_TO_TEXT);
    ShowPostTextScreen();
}

void ActOnPostKey(const UI_KEY_RECORD& key) {
    if (IsKey(key, SCAN_DELETE, CHAR_NULL) || IsKey(key, SCAN_F2, CHAR_NULL) || IsKey(key, SCAN_NULL, u'.')) {
        gEnterSetup = true;
    } else if (IsKey(key, SCAN_F8, CHAR_NULL)) {
        RequestBootMenu();
    } else if (const HOT_KEY_ENTRY* hot_key = FindOptionHotKey(key)) {
        gBootFlow = BOOT_FLOW_HOT_KEY;
        gHotKeyBootOption = hot_key->BootOption;
    } else if (CallModuleHotKeyHandlers(key)) {
        gBootFlow = BOOT_FLOW_MODULE_HOT_KEY;
    } else if (key.UnicodeChar == CHAR_TAB && key.ScanCode == SCAN_NULL && gQuietBoot) {
        LeaveLogo();
    }
}

}  // namespace

void PollPostHotKeys() {
    auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    if (!input || !gST->ConIn || gEnterSetup || gBootFlow != BOOT_FLOW_NORMAL) {
        return;
    }
    for (EFI_KEY_DATA data{}; !EFI_ERROR(input->ReadKeyStrokeEx(input, &data)); data = {}) {
        // Only the first counts of the keys that piled up since the last poll.
        for (EFI_KEY_DATA dropped{}; !EFI_ERROR(input->ReadKeyStrokeEx(input, &dropped));) {
        }
        const UI_KEY_RECORD key{.ScanCode = data.Key.ScanCode,
                                .UnicodeChar = data.Key.UnicodeChar,
                                .KeyShiftState = data.KeyState.KeyShiftState,
                                .KeyToggleState = data.KeyState.KeyToggleState};
        if (!IsBareStateChange(key)) {
            ActOnPostKey(key);
        }
    }
}

void CallPlatformKeyHook() {
    if (auto* hook = LocateProtocol<PLATFORM_KEY_HOOK_PROTOCOL>()) {
        hook->Poll(hook, 0);
    }
}

void CheckSetupRequestHob() {
    if (const std::optional<ByteSpan> request = FindGuidHob(kSetupRequestHobGuid);
        request && Load<UINT8>(*request).value_or(0) != 0) {
        gEnterSetup = true;
    }
}

void ClosePostKeyTimerBeforeBoot() {
    ClosePostKeyTimer();
}
