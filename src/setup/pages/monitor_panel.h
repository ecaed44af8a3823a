#pragma once

#include "setup/items/page_table.h"

// The hardware monitor at the right of the Advanced frame, 180 x 608. It keeps itself up to date while it is shown.
PAGE_ELEMENT BuildFrameMonitorPanel();
