// The numbered points at which board and platform code joins in. The driver fills gHookTable once, at its entry.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "engine/setup_action.h"

class VariableImage;
struct CONFIRM_RECORD;

// Hooks without arguments, for InvokeHook. The numbers between them are reserved or have an invoker of their own.
enum SETUP_HOOK_ID : UINT32 {
    HOOK_DRAW_QUIET_BOOT_LOGO = 0xFFFF0001,
    HOOK_SETUP_ENTRY_CHECK = 0xFFFF0003,
    HOOK_BEFORE_BOOT = 0xFFFF0004,
    HOOK_ENGINE_READY = 0xFFFF0005,
    HOOK_BOOT_FLOW_START = 0xFFFF0006,
    HOOK_CHECK_POST_KEYS = 0xFFFF0008,
    HOOK_BEFORE_LEGACY_BOOT = 0xFFFF0009,
    HOOK_AFTER_LEGACY_BOOT = 0xFFFF000A,
    HOOK_BEFORE_UEFI_BOOT = 0xFFFF000B,
    HOOK_AFTER_UEFI_BOOT = 0xFFFF000C,
    HOOK_AFTER_SAVE = 0xFFFF000D,
    HOOK_AFTER_LOAD_DEFAULTS = 0xFFFF000E,
    HOOK_POST_WAIT_IDLE = 0xFFFF000F,
    HOOK_REJECTED_KEY = 0xFFFF0016,
    HOOK_AFTER_RESTORE_USER_DEFAULTS = 0xFFFF0017,
    HOOK_AFTER_DEFAULT_IMAGES = 0xFFFF0018,
    HOOK_AFTER_LOAD_PREVIOUS_VALUES = 0xFFFF0019,
    HOOK_VALUE_CHANGED = 0xFFFF001A,
    HOOK_SHOW_BOOT_POPUP = 0xFFFF001B,
    HOOK_BOOT_MENU_CHOICE = 0xFFFF001C,
    HOOK_BEFORE_RESET = 0xFFFF001E,
    HOOK_BEFORE_BOOT_NOW_ENTRY = 0xFFFF0020,
    HOOK_POST_SCREEN_READY = 0xFFFF0021,
    HOOK_SETUP_DATA_LOADED = 0xFFFF0022,
    HOOK_POST_SCREEN_REPAINT = 0xFFFF0023,
    HOOK_LOGO_TO_TEXT = 0xFFFF0025,
    HOOK_SETUP_DATA_LOADED_LATE = 0xFFFF0026,
};

// Any function without parameters: its result is ignored.
using Hook = std::function<void()>;

// The members of each hook, in the order in which they run. A hook with arguments that has no member runs the
// engine's own implementation.
struct HOOK_TABLE {
    std::map<SETUP_HOOK_ID, std::vector<Hook>> Members;
    std::vector<std::function<bool()>> PostPasswordCheck;
    std::vector<SETUP_ACTION (*)(UI_KEY_RECORD)> KeyToAction;
    std::vector<void (*)(std::span<CHAR16>)> EncodePassword;
    std::vector<void (*)(CONTROL_COLORS&)> GetColors;
    std::vector<void (*)(const VariableImage&, const CONFIRM_RECORD*)> LoadOptimizedDefaults;
    std::vector<SETUP_ACTION (*)(const POINTER_EVENT&)> PointerToAction;
};

extern HOOK_TABLE gHookTable;

// `fallback` runs only when the table does not list the hook; a hook listed without members runs nothing.
void InvokeHook(SETUP_HOOK_ID id, const Hook& fallback = nullptr);

// True when any member asked for a password. Every member runs; `fallback` only when there is none.
bool InvokePostPasswordHook(const std::function<bool()>& fallback = nullptr);

// Encodes a whole password field in place.
void InvokeEncodePasswordHook(std::span<CHAR16> field);

void InvokeLoadOptimizedDefaultsHook(const VariableImage& image, const CONFIRM_RECORD* confirm);

// The last member has the last word.
SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key);
SETUP_ACTION MapPointerToAction(const POINTER_EVENT& event);
CONTROL_COLORS GetControlColors();
