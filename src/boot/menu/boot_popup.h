#pragma once

#include <vector>

#include "platform/modules/post_manager.h"

// One item for each entry of the boot-now list, followed by "Enter Setup". The strings are the engine's.
std::vector<MENU_ITEM> BuildBootMenuItems();

// Records the item chosen from BuildBootMenuItems in gBootNowChoice or, for "Enter Setup", in gEnterSetup.
void RecordBootMenuChoice(UINT16 item);

// Member of HOOK_SHOW_BOOT_POPUP: the boot menu as a popup of the POST manager.
EFI_STATUS ShowBbsMenuPopup();

// Default of HOOK_SHOW_BOOT_POPUP: the boot menu drawn straight on the text screen.
void ShowBbsMenu();
