// The two pages behind the start page's boot tiles.
#pragma once

// The stored boot order as a list to drag. Leaving it with Ok stores the new order at once.
void StartBootPage();

// Every boot-now entry; choosing one boots it.
void StartBbsMenu();
