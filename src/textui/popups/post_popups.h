#pragma once

#include "platform/modules/post_manager.h"

// The text-mode popups behind POST_MANAGER_PROTOCOL. Their arguments come from other modules and are checked.

// Category flag of ShowMsgBoxEx: clear the text screen first.
inline constexpr UINT32 kMsgBoxClearScreen = 0x1000;

// A build option: hidden boot options are not offered, and menus hide their entries of kMenuHideableEntryId.
extern bool gHideHiddenOptions;

EFI_STATUS ShowMsgBox(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* button);

// Ends with a button, stored in `button`, or with one of the hot keys, stored in `hot_key`. Without hot keys a box of
// MSGBOX_TYPE_NONE ends with any key.
EFI_STATUS ShowMsgBoxEx(const CHAR16* title, const CHAR16* message, const CHAR16* legend, UINT32 category, UINT8 type,
                        const UINT16* button_ids, UINT16 button_count, const POPUP_HOT_KEY* hot_keys,
                        UINT16 hot_key_count, UINT8* button, POPUP_HOT_KEY* hot_key);

// `action` is a PROGRESS_BOX_ACTION. An update waits briefly for a key and stores it in `key`.
EFI_STATUS ShowProgressBox(UINT8 action, const CHAR16* title, const CHAR16* message, const CHAR16* legend,
                           UINTN percent, void** box, POPUP_HOT_KEY* key);

// Returns at once. The box closes after `seconds` (0: never) or when the caller signals `event`, which stays ours.
EFI_STATUS ShowInfoBox(const CHAR16* title, const CHAR16* message, UINTN seconds, EFI_EVENT* event);

// `index` names the entry of `items` to start on, and returns the last one selected. EFI_ABORTED for Esc or a close
// key. A null handle means the driver's own strings.
EFI_STATUS ShowPopupMenu(EFI_HII_HANDLE handle, UINT16 title_id, UINT16 help_id, MENU_ITEM* items, UINT16 count,
                         UINT16* index);

// The fields' texts change only when the box is accepted; EFI_ABORTED for Esc.
EFI_STATUS ShowTextBox(EFI_HII_HANDLE handle, UINT16 title_id, TEXT_BOX_FIELD* fields, UINT16 count,
                       TEXT_BOX_VALIDATE validate);
