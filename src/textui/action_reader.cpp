#include "textui/action_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/hooks.h"
#include "platform/key_reader.h"

ACTION_READER* gApplicationActionReader = nullptr;

namespace {

constexpr std::chrono::milliseconds kTickPeriod{100};
constexpr std::chrono::milliseconds kKeyWait{50};
constexpr std::array<UINT32, 3> kSilentKeyCodes = {0x1F, 0x55, 0x67};

}  // namespace

SETUP_ACTION TextAction::Command() const {
    return Pointer() ? MapPointerToAction(*Pointer()) : KeyCommand();
}

SETUP_ACTION TextAction::KeyCommand() const {
    return Key() ? MapKeyToAction(*Key()) : SETUP_ACTION_NONE;
}

bool TextAction::MatchesKey(UINT16 scan_code, CHAR16 character, UINT32 shift_state) const {
    const UI_KEY_RECORD* key = Key();
    return key && key->ScanCode == scan_code && key->UnicodeChar == character &&
           MatchKeyShiftState(key->KeyShiftState, shift_state);
}

bool TextAction::IsSilentKey() const {
    const UI_KEY_RECORD* key = Key();
    return key && ((key->ScanCode == SCAN_NULL && key->UnicodeChar == CHAR_NULL) ||
                   std::ranges::find(kSilentKeyCodes, key->KeyCode) != kSilentKeyCodes.end());
}

ACTION_READER::ACTION_READER() : timer_(Event::Periodic(kTickPeriod, [this] { tick_count_ = tick_count_ + 1; })) {}

bool ACTION_READER::GetAction() {
    if (!action_.IsEmpty()) {
        return true;
    }
    // A redraw can take longer than a tick on a slow console, so a waiting key must not queue up behind the ticks.
    const UINT32 ticks = tick_count_;
    if (ticks != 0 && !std::exchange(delivered_ticks_last_, true)) {
        tick_count_ = 0;
        action_ = TextAction(TimerTicks{ticks});
        return true;
    }
    delivered_ticks_last_ = false;
    if (const std::optional<UI_KEY_RECORD> key = KeyReader().ReadKeyWithTimeout(kKeyWait)) {
        action_ = TextAction(*key);
    }
    return !action_.IsEmpty();
}

TextAction& ACTION_READER::WaitForAction() {
    ClearAction();
    while (!GetAction()) {
    }
    return action_;
}

PopupActionReader::PopupActionReader()
    : reader_(gApplicationActionReader ? *gApplicationActionReader : own_.emplace()) {}
