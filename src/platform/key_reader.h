#pragma once

#include <chrono>
#include <optional>

#include "platform/modules/key_code.h"
#include "platform/uefi/console.h"

// The console's keyboard: the key-code protocol where the board has it, else Simple Text Input Ex. Cheap to construct.
// Bare changes of the shift or toggle state are never reported as keys.
class KeyReader {
public:
    KeyReader();

    bool HasKeyCodeProtocol() const { return key_code_ != nullptr; }

    // The next key, if one is waiting. With the key-code protocol the keys queued behind it are dropped, so that a held
    // key does not pile up during a slow redraw.
    std::optional<UI_KEY_RECORD> Poll();

    // As Poll, but waits up to `timeout` for the key. Usable above TPL_APPLICATION.
    std::optional<UI_KEY_RECORD> ReadKeyWithTimeout(std::chrono::milliseconds timeout);

private:
    std::optional<UI_KEY_RECORD> ReadOne();
    EFI_EVENT KeyEvent() const;

    KEY_CODE_PROTOCOL* key_code_ = nullptr;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ = nullptr;
};
