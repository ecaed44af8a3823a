// The dialog with a title, a message and two buttons: as a question whose answer runs an action, and as a message box
// that waits for it.
#pragma once

#include "engine/confirm_record.h"
#include "platform/modules/post_manager.h"
#include "setup/items/page_table.h"
#include "setup/page_display.h"

// What the buttons do. Each must show the page that is to follow; Esc always goes back.
struct CONFIRM_ACTION {
    Action Ok;  // Without one, Ok launches the shell.
    // Without one, Cancel goes back; or, where Ok launches the shell, leads to the start page.
    Action Cancel;
};

// Shows the dialog and returns.
void ShowConfirmDialog(TextSource title, TextSource message, CONFIRM_ACTION action);
void ShowConfirmDialog(const CONFIRM_RECORD& text, CONFIRM_ACTION action);
// The same with two buttons that only go back.
PAGE_ELEMENT BuildNotice(TextSource title, TextSource message);
void ShowNotice(TextSource title, TextSource message);

// Waits for the answer and goes back to the current page. True for Ok or Yes. MSGBOX_TYPE_OK has one button,
// MSGBOX_TYPE_YES_NO has Yes and No, and every other type Ok and Cancel.
bool GuiMessageBox(TextSource title, TextSource message, UINT8 type = MSGBOX_TYPE_OK);

// The same for callers that want the answer as a byte (kFirstButton or kSecondButton) where they give one. They always
// succeed. GuiMessageBoxTexts is the POST manager's DisplayMsgBox while the graphical setup runs.
EFI_STATUS GuiMessageBoxIdText(EFI_STRING_ID title, const CHAR16* message, UINT8 type, UINT8* answer);
EFI_STATUS GuiMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID message, UINT8 type, UINT8* answer);
EFI_STATUS EFIAPI GuiMessageBoxTexts(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* answer);
