// Bringing pages and dialogs to the screen.
#pragma once

#include "setup/items/item_tree.h"
#include "setup/setup_run.h"

// Brings the page to the front, up to date, with the focus on `focus` or else on its first focusable item. Nothing
// happens for a null page. A page that nobody else holds lasts until another is shown: ShowPage(BuildMyDialog()).
void ShowPage(ItemRef page, const SETUP_ITEM* focus = nullptr);

// Makes it the page that dialogs return to, and shows it.
void ShowAsCurrentPage(ItemRef page, SETUP_ITEM* focus = nullptr);

// Shows the current page as it was left or, while a modal dialog waits for its answer, that dialog.
void GoBack();

// An empty black page.
void ShowBlankPage();

// The values or the language have changed behind the pages: the shown ones follow now, the others when next shown.
void RefreshAllPages();

// Shows the dialog, waits until one of its handlers calls EndModalDialog, and goes back. Enclosing modal loops go on.
// With `rows_answer`, as for a message box, a popup list or an edit box, a row chosen in one of the dialog's lists ends
// it (gModalDialogActive). Any other dialog keeps its lists' choices, also when it opens over one of those.
void RunModalDialog(ItemRef dialog, const SETUP_ITEM* focus = nullptr, bool rows_answer = false);
void EndModalDialog();

// Brings the screen up to date from within a long operation. No key, click or timer is handled.
void PumpUi();

// Ends the run once the present event has been handled.
void QuitSetup();
