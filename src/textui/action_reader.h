#pragma once

#include <optional>
#include <variant>

#include "engine/setup_action.h"
#include "platform/services.h"

struct TimerTicks {
    UINT32 Count;
};

// One piece of input on its way through the text-mode objects: a key, timer ticks, a pointer event, or nothing.
class TextAction {
public:
    TextAction() = default;
    explicit TextAction(const UI_KEY_RECORD& key) : data_(key) {}
    explicit TextAction(TimerTicks ticks) : data_(ticks) {}
    explicit TextAction(const POINTER_EVENT& pointer) : data_(pointer) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    const UI_KEY_RECORD* Key() const { return std::get_if<UI_KEY_RECORD>(&data_); }
    const TimerTicks* Ticks() const { return std::get_if<TimerTicks>(&data_); }
    const POINTER_EVENT* Pointer() const { return std::get_if<POINTER_EVENT>(&data_); }
    void Clear() { data_ = {}; }

    // What a key or a pointer event means. KeyCommand gives SETUP_ACTION_NONE for the pointer too.
    SETUP_ACTION Command() const;
    SETUP_ACTION KeyCommand() const;

    bool MatchesKey(UINT16 scan_code, CHAR16 character, UINT32 shift_state) const;

    // An empty stroke or one of the few physical keys that are swallowed without complaint.
    bool IsSilentKey() const;

private:
    std::variant<std::monostate, UI_KEY_RECORD, TimerTicks, POINTER_EVENT> data_;
};

// Turns the keyboard and a 100 ms tick into actions, and holds one at a time.
class ACTION_READER {
public:
    ACTION_READER();
    ACTION_READER(const ACTION_READER&) = delete;
    ACTION_READER& operator=(const ACTION_READER&) = delete;

    // True when an action is pending: the one not yet cleared, else the ticks so far, else a key within 50 ms.
    bool GetAction();
    void ClearAction() { action_.Clear(); }
    TextAction& Action() { return action_; }

    // Drops the pending action and waits for the next.
    TextAction& WaitForAction();

private:
    TextAction action_;
    volatile UINT32 tick_count_ = 0;
    bool delivered_ticks_last_ = false;
    Event timer_;
};

// The text-mode application's reader while there is one.
extern ACTION_READER* gApplicationActionReader;

// The reader of one modal loop: the application's if it exists, else its own.
class PopupActionReader {
public:
    PopupActionReader();

    TextAction& WaitForAction() { return reader_.WaitForAction(); }

private:
    std::optional<ACTION_READER> own_;
    ACTION_READER& reader_;
};
