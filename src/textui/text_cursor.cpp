#include "textui/text_cursor.h"

#include <utility>

#include "platform/services.h"
#include "platform/uefi/console.h"

namespace {

bool IsCursorVisible() {
    return gST->ConOut && gST->ConOut->Mode->CursorVisible;
}

void SetCursorVisible(bool visible) {
    if (gST->ConOut && IsCursorVisible() != visible) {
        gST->ConOut->EnableCursor(gST->ConOut, visible);
    }
}

}  // namespace

TextCursor::TextCursor() : was_visible_(IsCursorVisible()) {}

TextCursor::~TextCursor() {
    SetCursorVisible(was_visible_);
}

void TextCursor::Show(UINTN column, UINTN row, UINT8 attribute) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    if (!console || (IsCursorVisible() && std::cmp_equal(console->Mode->CursorColumn, column) &&
                     std::cmp_equal(console->Mode->CursorRow, row))) {
        return;
    }
    console->SetAttribute(console, attribute);
    console->SetCursorPosition(console, column, row);
    SetCursorVisible(true);
}

void TextCursor::Hide() {
    SetCursorVisible(false);
}
