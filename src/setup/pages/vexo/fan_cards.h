// The fans in VEXO Mode: a tile for each header, and the curve of the CPU fan.
#pragma once

#include "setup/items/page_table.h"

// 711 x 255.
PAGE_ELEMENT BuildFanCards();

// Reads the next fan's speed into its tile.
void UpdateNextVexoFan();
// Reads every fan. Without `animate` the pictures of those that turn stand still.
void RefreshVexoFanTiles(bool animate);

// Shows the CPU fan's profile as it is now. Does nothing before the page has been shown.
void RefreshVexoFanChart();
