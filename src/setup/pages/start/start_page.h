// The page of tiles that follows leaving the Advanced frame.
#pragma once

#include "setup/items/page_table.h"

// Makes it the current page.
void ShowStartPage();

// Stores the order of the tiles.
EFI_STATUS SaveStartPageLayout();

// The backdrop and notice line that the start page shares with those that it leads to.
PAGE_ELEMENT StartStylePage();
