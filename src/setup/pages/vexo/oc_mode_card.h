// The one-click tuning mode. The choice stays with the card until it is handed to the board.
#pragma once

#include "setup/board_info.h"
#include "setup/items/page_table.h"

// 289 x 222.
PAGE_ELEMENT BuildOcModeCard();

// Drops the choice and shows the board's mode.
void ReadOcModeState();
void HandOverOcMode();

// The mode after or before `state.Mode`. The last one, Customized, is never chosen; with fewer than two there is no
// step.
UINT8 StepOcMode(OC_MODE_STATE state, bool forward, bool skip_power_saving);
