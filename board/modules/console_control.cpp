#include "board/modules/console_control.h"

#include <utility>

#include "platform/modules/console_control.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"

namespace {

// While it exists, the system console swallows every key; typing the password ends it.
class KeyboardLock {
public:
    explicit KeyboardLock(const CHAR16* password);
    ~KeyboardLock();
    KeyboardLock(const KeyboardLock&) = delete;
    KeyboardLock& operator=(const KeyboardLock&) = delete;

private:
    static EFI_STATUS SwallowKeys();
    static EFI_STATUS EFIAPI ReadKey(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY*) { return SwallowKeys(); }
    static EFI_STATUS EFIAPI ReadKeyEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA*) { return SwallowKeys(); }

    const std::u16string password_;
    std::u16string typed_;
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* const input_ = gST->ConIn;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input_ex_ = nullptr;
    decltype(input_->ReadKeyStroke) read_key_;
    decltype(input_ex_->ReadKeyStrokeEx) read_key_ex_ = nullptr;
};

EFI_CONSOLE_CONTROL_SCREEN_MODE gMode = EfiConsoleControlScreenText;
std::optional<KeyboardLock> gLock;

const StateReset kReset([] {
    gMode = EfiConsoleControlScreenText;
    gLock.reset();
});

KeyboardLock::KeyboardLock(const CHAR16* password)
    : password_(password), read_key_(std::exchange(input_->ReadKeyStroke, ReadKey)) {
    for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid)) {
        if (!input_ex_ && HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(handle) == input_) {
            input_ex_ = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(handle);
            read_key_ex_ = std::exchange(input_ex_->ReadKeyStrokeEx, ReadKeyEx);
        }
    }
}

KeyboardLock::~KeyboardLock() {
    input_->ReadKeyStroke = read_key_;
    if (input_ex_) {
        input_ex_->ReadKeyStrokeEx = read_key_ex_;
    }
}

EFI_STATUS KeyboardLock::SwallowKeys() {
    EFI_INPUT_KEY key{};
    while (gLock && !EFI_ERROR(gLock->read_key_(gLock->input_, &key))) {
        gLock->typed_ += key.UnicodeChar;
        if (gLock->typed_.ends_with(gLock->password_)) {
            gLock.reset();
        }
    }
    return EFI_NOT_READY;
}

EFI_STATUS EFIAPI GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* gop_exists,
                          BOOLEAN* locked) {
    if (!mode) {
        return EFI_INVALID_PARAMETER;
    }
    *mode = gMode;
    if (gop_exists) {
        *gop_exists = IsProtocolInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
    }
    if (locked) {
        *locked = gLock.has_value();
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    if (mode > EfiConsoleControlScreenGraphics) {
        return EFI_INVALID_PARAMETER;
    }
    // Text and pictures share one frame buffer: neither may show through the other.
    if (std::exchange(gMode, mode) != mode && gST->ConOut) {
        gST->ConOut->EnableCursor(gST->ConOut, false);
        gST->ConOut->SetAttribute(gST->ConOut, EFI_TEXT_ATTR(EFI_LIGHTGRAY, EFI_BLACK));
        gST->ConOut->ClearScreen(gST->ConOut);
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, const CHAR16* password) {
    if (!password || !gST->ConIn) {
        return EFI_INVALID_PARAMETER;
    }
    if (!gLock) {
        gLock.emplace(password);
    }
    return EFI_SUCCESS;
}

EFI_CONSOLE_CONTROL_PROTOCOL gConsoleControlProtocol{GetMode, SetMode, LockStdIn};

}  // namespace

void InstallConsoleControl() {
    InstallProtocol(&gConsoleControlProtocol);
}
