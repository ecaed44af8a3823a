#pragma once

#include "engine/forms/formset_table.h"

// Gives the formset the pages that were built with the firmware, when its form package is still the one they were
// made from. Otherwise they stay empty, keeping every later page's id, and the formset is left for the parser.
void AdoptPrecompiledPages(FORMSET_ENTRY& entry);
