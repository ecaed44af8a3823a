#pragma once

#include <optional>

#include "platform/uefi/hii.h"
#include "setup/items/page_table.h"

// Asks for a line of text and waits. Nothing after Cancel or Esc.
std::optional<std::u16string> AskForText(TextSource title, TextSource message, std::u16string text, UINT16 max_length);

// The same for other modules: `buffer` holds `max_length` characters and a terminator, and changes only on Ok. Without
// a handle the texts are those last used.
void GuiEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer, UINTN max_length);
