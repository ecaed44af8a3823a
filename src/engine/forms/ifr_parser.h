// Turns a formset's opcodes into pages, controls and variables of the setup database.
#pragma once

#include "engine/forms/formset_table.h"
#include "platform/scope.h"

// EFI_INVALID_PARAMETER for a malformed formset and EFI_ABORTED for one of another class: neither leaves anything in
// the database. The driver-health formset outside SendForm gives EFI_ABORTED too, but with its pages built.
EFI_STATUS ParseFormSet(FORMSET_ENTRY& entry);

// While one lives, the parses share one reading of the memory map: each counts the room it asks for against what the
// ones before it asked for, and only a formset that no longer fits has the map read again. What a parse asks for is
// far more than it takes, so the room it counts on was there.
void BeginFormSetRoomBudget();
void EndFormSetRoomBudget();
using FormSetRoomBudget = ScopedShortcut<BeginFormSetRoomBudget, EndFormSetRoomBudget>;

// Shows the text for a while and returns.
void ShowUnrecoverableError(const CHAR16* text);
