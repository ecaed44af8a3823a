#include "tests/support/uefi/keyboard.h"

#include "tests/support/uefi/binding.h"

namespace {

constexpr VirtualTime kEmptyPollTime = std::chrono::milliseconds(1);
constexpr VirtualTime kTypingPause = std::chrono::milliseconds(20);

}  // namespace

FakeKeyboard::FakeKeyboard(FakeEvents& events)
    : EFI_SIMPLE_TEXT_INPUT_PROTOCOL{}, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL{}, events_(events) {
    BIND_METHOD(EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Reset);
    BIND_METHOD(EFI_SIMPLE_TEXT_INPUT_PROTOCOL, ReadKeyStroke);
    BIND_METHOD(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Reset);
    BIND_METHOD(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, ReadKeyStrokeEx);
    BIND_METHOD(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, SetState);
    gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &WaitForKey);
    WaitForKeyEx = WaitForKey;
}

void EFIAPI FakeKeyboard::OnWait(EFI_EVENT event, void* context) {
    auto* keyboard = static_cast<FakeKeyboard*>(context);
    keyboard->DeliverTypedKey();
    if (!keyboard->buffer_.empty()) {
        gBS->SignalEvent(event);
    }
}

void FakeKeyboard::DeliverTypedKey() {
    if (buffer_.empty() && !script_.empty() && events_.now() >= next_stroke_) {
        buffer_.push_back({script_.front(), true});
        script_.pop_front();
    }
}

EFI_STATUS FakeKeyboard::Reset(BOOLEAN) {
    std::erase_if(buffer_, [](const Stroke& stroke) { return !stroke.typed; });
    return EFI_SUCCESS;
}

EFI_STATUS FakeKeyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
    EFI_KEY_DATA data{};
    const EFI_STATUS status = ReadKeyStrokeEx(&data);
    *key = data.Key;
    return status;
}

EFI_STATUS FakeKeyboard::ReadKeyStrokeEx(EFI_KEY_DATA* key) {
    if (buffer_.empty()) {
        *key = {};
        DeliverTypedKey();
        events_.Advance(kEmptyPollTime);
        return EFI_NOT_READY;
    }
    *key = buffer_.front().key.data;
    buffer_.pop_front();
    next_stroke_ = events_.now() + kTypingPause;
    return EFI_SUCCESS;
}
