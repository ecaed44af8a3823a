#pragma once

#include "platform/modules/post_manager.h"

// The POST manager's DisplayProgress while the graphical setup runs. Opening and updating draw the box and return; an
// update needs a `box`. The legend and the key are not used.
EFI_STATUS EFIAPI GuiProgressBoxEntry(UINT8 action, const CHAR16* title, const CHAR16* message, const CHAR16* legend,
                                      UINTN percent, void** box, POPUP_HOT_KEY* key);
