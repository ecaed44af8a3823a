// Turns a formset's opcodes into pages, controls and variables of the setup database.
#pragma once

#include "engine/forms/formset_table.h"

// EFI_INVALID_PARAMETER for a malformed formset and EFI_ABORTED for one of another class: neither leaves anything in
// the database. The driver-health formset outside SendForm gives EFI_ABORTED too, but with its pages built.
EFI_STATUS ParseFormSet(FORMSET_ENTRY& entry);

// Shows the text for a while and returns.
void ShowUnrecoverableError(const CHAR16* text);
