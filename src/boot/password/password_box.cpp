#include "boot/password/password_box.h"

#include <algorithm>

#include "boot/post/post_manager.h"
#include "engine/consoles.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/console.h"
#include "string_ids.h"
#include "textui/drawing.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

constexpr UINT8 kBoxAttribute = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
constexpr UINT8 kFieldAttribute = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);

// Every stroke of the entry counts, so the keys are read one by one from the console itself: the key-code
// module's reader drops the keys queued behind the first, and a password typed quickly arrives as a burst.
EFI_INPUT_KEY PollUntilEntryKey() {
    auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    for (;; CpuPause()) {
        EFI_KEY_DATA data{};
        if (!input || EFI_ERROR(input->ReadKeyStrokeEx(input, &data))) {
            continue;
        }
        const bool bare_state_change = (data.KeyState.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 &&
                                       data.Key.ScanCode == SCAN_NULL && data.Key.UnicodeChar == CHAR_NULL;
        if (!bare_state_change) {
            return data.Key;
        }
    }
}

EFI_INPUT_KEY PollUntilKey() {
    for (;; CpuPause()) {
        EFI_INPUT_KEY key{};
        if (gST->ConIn && !EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) {
            return key;
        }
    }
}

void EnterTextMode() {
    SetConsoleMode(EfiConsoleControlScreenText);
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        UINTN columns = 0;
        UINTN rows = 0;
        if (EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &columns, &rows))) {
            gScreenColumns = kFallbackScreenColumns;
            gScreenRows = kFallbackScreenRows;
        } else if (columns != gScreenColumns || rows != gScreenRows) {
            SelectTextMode();
        }
    }
    ClearGraphicsScreen();
    ForgetShownScreen();
    FlushScreen();
}

void ShowInField(PasswordFieldPosition field, std::u16string_view text, UINTN width, UINT8 attribute) {
    FillRectangle(field.Column, field.Row, width, 1, attribute);
    DrawString(field.Column, field.Row, text, attribute);
    MarkRowsDirty(field.Row, field.Row);
    FlushScreen();
}

void ShowCursor(bool visible) {
    if (gST->ConOut) {
        gST->ConOut->EnableCursor(gST->ConOut, visible);
    }
}

void ShowEntry(PasswordFieldPosition field, size_t length) {
    ShowInField(field, std::u16string(length, u'*'), kPasswordLength, kFieldAttribute);
    if (gST->ConOut) {
        gST->ConOut->SetCursorPosition(gST->ConOut, field.Column + std::min(length, kPasswordLength - 1), field.Row);
    }
    ShowCursor(true);
}

void EditEntry(PasswordText& text, size_t& length, const EFI_INPUT_KEY& key) {
    if (key.UnicodeChar == CHAR_BACKSPACE && length > 0) {
        text[--length] = 0;
    } else if (key.UnicodeChar >= u' ' && key.UnicodeChar <= u'~' && length < kPasswordLength) {
        text[length++] = key.UnicodeChar;
    } else if (key.UnicodeChar == CHAR_NULL && key.ScanCode == SCAN_NULL) {
        InvokeHook(HOOK_REJECTED_KEY);
    }
}

}  // namespace

PasswordFieldPosition DrawPasswordBox(EFI_STRING_ID title, UINTN width) {
    if (const POST_MANAGER_OVERRIDE_PROTOCOL* override = PublishSharedData()) {
        PasswordFieldPosition field;
        override->DrawPasswordBox(title, width, &field.Column, &field.Row);
        return field;
    }
    EnterTextMode();

    const std::u16string title_text = GetEngineString(title);
    const UINTN widest = gScreenColumns - 2;
    const UINTN wanted = std::max(width + 4, GetTextColumns(title_text) + 6);
    const UINTN box_width = std::min(wanted, widest);
    const UINTN title_lines = (wanted + widest - 1) / widest;
    const UINTN height = title_lines + 4;
    const UINTN left = (widest - box_width) / 2;
    const UINTN top = (gScreenRows - 5) / 2;

    DrawBox(left, top, box_width, height, kBoxAttribute, true, false);
    DrawWrappedText(left + 2, top, box_width - 3, title_lines, title_text, kBoxAttribute);
    MarkRowsDirty(top, top + height - 1);
    FlushScreen();
    return {left + 2, top + title_lines + 1};
}

EFI_STATUS ReadPasswordText(PasswordText& text, PasswordFieldPosition field) {
    Wipe(MutableBytesOf(text));
    if (const POST_MANAGER_OVERRIDE_PROTOCOL* override = PublishSharedData()) {
        return override->ReadPasswordText(text.data(), kPasswordLength, field.Column, field.Row);
    }
    for (size_t length = 0;;) {
        ShowEntry(field, length);
        const EFI_INPUT_KEY key = PollUntilEntryKey();
        if (key.UnicodeChar != CHAR_CARRIAGE_RETURN && key.ScanCode != SCAN_ESC) {
            EditEntry(text, length, key);
            continue;
        }
        ShowCursor(false);
        ResetKeyboard();
        if (key.ScanCode == SCAN_ESC) {
            Wipe(MutableBytesOf(text));
            return EFI_ABORTED;
        }
        return EFI_SUCCESS;
    }
}

void ShowInvalidPassword(PasswordFieldPosition field, bool wait_for_enter) {
    if (const POST_MANAGER_OVERRIDE_PROTOCOL* override = PublishSharedData()) {
        override->ShowInvalidPassword(kPasswordLength, kPasswordLength, field.Column, field.Row, wait_for_enter);
        return;
    }
    const std::u16string notice = GetEngineString(kStrInvalidPassword);
    const UINTN width = std::max<UINTN>(kPasswordLength, GetTextColumns(notice));
    ShowInField(field, notice, width, kBoxAttribute);
    if (wait_for_enter) {
        while (PollUntilKey().UnicodeChar != CHAR_CARRIAGE_RETURN) {
        }
        ShowInField(field, u"", width, kBoxAttribute);
    }
}

void ResetKeyboard() {
    if (gST->ConIn) {
        gST->ConIn->Reset(gST->ConIn, false);
    }
}

void DiscardKeysForever() {
    for (;;) {
        PollUntilKey();
    }
}
