#pragma once

#include "engine/database/records.h"

// Runs the action of a special control chosen in the text-mode forms: boots an entry, runs an exit action, starts a
// file, selects a legacy group or acts on a driver-health item. True when the caller must redraw or leave the page.
bool RunSpecialControlAction(CONTROL_INFO& control);
