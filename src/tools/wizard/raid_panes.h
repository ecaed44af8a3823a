// The RAID tab of the wizard's page.
#pragma once

#include "setup/items/page_table.h"

namespace wizard {

PAGE_ELEMENT BuildRaidContainer();

// The choice of ports when the RAID driver runs, else the pane that offers to restart with it.
UINT32 FirstRaidPane();
void ShowRaidPane(UINT32 key);

}  // namespace wizard
