#include "engine/hooks.h"

#include "tests/support/firmware_test.h"

namespace {

using HooksTest = FirmwareTest;

TEST_F(HooksTest, MembersRunInOrderAndTheFallbackOnlyForAnUnlistedHook) {
    std::string calls;
    gHookTable.Members = {{HOOK_AFTER_SAVE, {[&] { calls += 'a'; }, [&] { calls += 'b'; }}}, {HOOK_BEFORE_BOOT, {}}};
    for (const SETUP_HOOK_ID id : {HOOK_AFTER_SAVE, HOOK_BEFORE_BOOT, HOOK_SHOW_BOOT_POPUP}) {
        InvokeHook(id, [&] { calls += '!'; });
    }
    EXPECT_EQ(calls, "ab!");

    const auto fallback = [&] { return !calls.assign("fallback").empty(); };
    EXPECT_TRUE(InvokePostPasswordHook(fallback));
    EXPECT_EQ(calls, "fallback");
    gHookTable.PostPasswordCheck = {[] { return true; }, [&] { return calls.assign("ran").empty(); }};
    EXPECT_TRUE(InvokePostPasswordHook(fallback));
    EXPECT_EQ(calls, "ran");
}

TEST_F(HooksTest, KeysMapToActions) {
    const std::pair<Key, SETUP_ACTION> cases[] = {
        {CHAR_TAB, SETUP_ACTION_TAB},
        {{CHAR_TAB, EFI_LEFT_SHIFT_PRESSED}, SETUP_ACTION_SHIFT_TAB},
        {{CHAR_TAB, EFI_LEFT_CONTROL_PRESSED}, SETUP_ACTION_NONE},
        {{CHAR_TAB, EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED}, SETUP_ACTION_NONE},
        {u'k', SETUP_ACTION_SCROLL_UP},
        {u'K', SETUP_ACTION_ALPHA},
        {{u'7', EFI_LEFT_ALT_PRESSED}, SETUP_ACTION_NUMERIC},
        {SCAN_LEFT, SETUP_ACTION_LEFT},
        {SCAN_F1, SETUP_ACTION_NONE},
    };
    for (const auto& [key, action] : cases) {
        const UI_KEY_RECORD record{key.data.Key.ScanCode, key.data.Key.UnicodeChar, key.data.KeyState.KeyShiftState};
        EXPECT_EQ(MapKeyToAction(record), action);
    }
}

}  // namespace
