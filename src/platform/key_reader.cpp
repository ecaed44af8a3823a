#include "platform/key_reader.h"

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

bool IsBareStateChange(const UI_KEY_RECORD& key) {
    return (key.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.ScanCode == SCAN_NULL &&
           key.UnicodeChar == CHAR_NULL;
}

}  // namespace

KeyReader::KeyReader() : key_code_(HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle)) {
    if (!key_code_) {
        text_input_ = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    }
}

std::optional<UI_KEY_RECORD> KeyReader::Poll() {
    const std::optional<UI_KEY_RECORD> key = ReadOne();
    if (key && key_code_) {
        while (ReadOne()) {
        }
    }
    return key;
}

std::optional<UI_KEY_RECORD> KeyReader::ReadKeyWithTimeout(std::chrono::milliseconds timeout) {
    Event timer = Event::Timeout(timeout);
    EFI_EVENT events[] = {KeyEvent(), timer.get()};
    UINTN signalled = 0;
    if (!timer || (events[0] && !EFI_ERROR(gBS->WaitForEvent(std::size(events), events, &signalled)))) {
        return Poll();
    }

    // WaitForEvent is refused above TPL_APPLICATION.
    while (!timer.Check()) {
        if (std::optional<UI_KEY_RECORD> key = Poll()) {
            return key;
        }
        CpuPause();
    }
    return std::nullopt;
}

std::optional<UI_KEY_RECORD> KeyReader::ReadOne() {
    UI_KEY_RECORD key{};
    EFI_STATUS status = EFI_UNSUPPORTED;
    if (key_code_) {
        status = key_code_->ReadKey(key_code_, &key);
    } else if (text_input_) {
        EFI_KEY_DATA data{};
        status = text_input_->ReadKeyStrokeEx(text_input_, &data);
        key.ScanCode = data.Key.ScanCode;
        key.UnicodeChar = data.Key.UnicodeChar;
        key.KeyShiftState = data.KeyState.KeyShiftState;
        key.KeyToggleState = data.KeyState.KeyToggleState;
    }
    return EFI_ERROR(status) || IsBareStateChange(key) ? std::nullopt : std::optional(key);
}

EFI_EVENT KeyReader::KeyEvent() const {
    if (key_code_) {
        return key_code_->WaitForKey;
    }
    return text_input_ ? text_input_->WaitForKeyEx : nullptr;
}
