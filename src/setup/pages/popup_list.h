#pragma once

#include <optional>

#include "platform/modules/post_manager.h"
#include "setup/items/page_table.h"

// Waits until a row is chosen. Nothing when the list is left by Ok, Cancel or Esc, or has no rows.
std::optional<size_t> RunPopupList(TextSource title, TextSource help, std::vector<std::u16string> rows);

// The POST manager's DisplayPopupMenu while the graphical setup runs. Hidden entries are left out; `selection` gets the
// caller's index. EFI_UNSUPPORTED without a choice.
EFI_STATUS EFIAPI GuiPopupList(EFI_HII_HANDLE handle, UINT16 title, UINT16 help, MENU_ITEM* entries, UINT16 count,
                               UINT16* selection);
