// The boot order in VEXO Mode. A new order stays with the card until it is put into the cache.
#pragma once

#include "setup/items/page_table.h"

// The lower part of a column of 289 x 541 that starts at `column_top`. While it is enlarged it hides `above` and fills
// the column.
PAGE_ELEMENT BuildBootCard(SETUP_ITEM& above, int column_top);

// Drops a pending order and lists the options of the cached one that are neither hidden nor disabled.
void BuildVexoBootList();
// The same, but only when that order has been changed from elsewhere.
void FollowCachedBootOrder();

void SaveVexoBootOrder();
