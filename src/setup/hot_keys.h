// The function keys, and the actions of the exit menu.
#pragma once

#include <span>

#include "platform/modules/key_code.h"

struct SETUP_HOT_KEY {
    UINT16 ScanCode;
    void (*Handler)();  // Checks for itself whether the shown page takes the key.
};

extern const std::span<const SETUP_HOT_KEY> gSetupHotKeyTable;

// Runs the key's handler. While a modal dialog runs only the screen capture works.
void DispatchHotKey(const UI_KEY_RECORD& key);

// The handlers that buttons and pages share with the keys.
void OnEscKey();
void OnF1Key();
void OnF10Key();

// Runs the entry of the exit menu with that id, if there is one.
void RunExitAction(UINT8 id);
