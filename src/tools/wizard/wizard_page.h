// The wizard's one page. Its two tabs are containers of panes; everything on it is found by its layout key.
#pragma once

#include "setup/items/item.h"

namespace wizard {

enum WIZARD_PAGE_KEY : UINT32 {
    kTabBarKey = 0xD805,
    kOcTabKey = 0xD806,
    // No item has it: only the restart that the RAID tab asks for leads there.
    kRaidTabKey = 0xD807,
    kRaidContainerKey = 0xD808,
    kOcContainerKey = 0xD809,
};

SETUP_ITEM* FindWizardItem(UINT32 key);

// The focus chain keeps its order and follows what is shown.
void ShowWizardItem(UINT32 key, bool visible);

// Shows the pane in front of the others of its tab, with the focus on its first focusable item.
void ShowWizardPane(UINT32 key);

// Brings the page back after a dialog, with the focus on `focus` or else on the first focusable item.
void ShowWizardPage(const SETUP_ITEM* focus = nullptr);

void SelectWizardTab(UINT32 key);

}  // namespace wizard
