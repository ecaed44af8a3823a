// The cards of VEXO Mode that tell what is in the machine and how it is doing.
#pragma once

#include "setup/items/page_table.h"

// Reads the board's texts, and builds the two strips of cards that show them: 711 x 351.
PAGE_ELEMENT BuildSystemCards();

// Sensors are slow, so each call reads the next of them.
void UpdateVexoMonitor();
// Reads them all; the history takes its samples from the rotation alone.
void RefreshVexoMonitor();
