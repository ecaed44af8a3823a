// The boot order in VEXO Mode. A new order stays with the card until it is put into the cache.
#pragma once

#include "setup/items/page_table.h"

// 289 x 541: the boot list under `above`, whose place it takes while it is enlarged.
PAGE_ELEMENT BuildBootColumn(PAGE_ELEMENT above);

// Drops a pending order and lists the options of the cached one that are neither hidden nor disabled.
void BuildVexoBootList();
// The same, but only when that order has been changed from elsewhere.
void FollowCachedBootOrder();

void SaveVexoBootOrder();
