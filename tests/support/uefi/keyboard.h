#pragma once

#include <deque>
#include <string_view>

#include "platform/services.h"
#include "platform/uefi/console.h"
#include "tests/support/uefi/events.h"

// A key stroke: `SCAN_F10`, `u'a'`, `kEnter`, or `{u'b', EFI_LEFT_CONTROL_PRESSED}`.
struct Key {
    constexpr Key(decltype(SCAN_NULL) scan_code, UINT32 shift = 0)
        : data{{scan_code, 0}, {EFI_SHIFT_STATE_VALID | shift, EFI_TOGGLE_STATE_VALID}} {}
    constexpr Key(CHAR16 character, UINT32 shift = 0)
        : data{{SCAN_NULL, character}, {EFI_SHIFT_STATE_VALID | shift, EFI_TOGGLE_STATE_VALID}} {}

    EFI_KEY_DATA data;
};

inline constexpr Key kEnter{CHAR_CARRIAGE_RETURN};

// Simple Text Input and Input Ex. A poll that finds nothing takes a millisecond.
class FakeKeyboard : public EFI_SIMPLE_TEXT_INPUT_PROTOCOL, public EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
public:
    explicit FakeKeyboard(FakeEvents& events);

    // Puts a key into the buffer at once, where a reset or a flush can drop it.
    void Press(Key key) { buffer_.push_back({key, false}); }

    // Types like a person: each key comes only after the reader has found the buffer empty and a moment has passed,
    // and none is lost to a reset.
    void Type(std::initializer_list<Key> keys) { script_.insert(script_.end(), keys); }
    void Type(std::u16string_view text) { script_.insert(script_.end(), text.begin(), text.end()); }

    // Whether every key has been read.
    bool drained() const { return buffer_.empty() && script_.empty(); }

private:
    struct Stroke {
        Key key;
        bool typed;
    };

    static void EFIAPI OnWait(EFI_EVENT event, void* keyboard);
    void DeliverTypedKey();

    EFI_STATUS Reset(BOOLEAN);
    EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
    EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* key);
    EFI_STATUS SetState(UINT8*) { return EFI_SUCCESS; }

    FakeEvents& events_;
    std::deque<Stroke> buffer_;
    std::deque<Key> script_;
    VirtualTime next_stroke_{};
};
