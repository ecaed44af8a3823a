#pragma once

#include "engine/variable_image.h"

// Opens the Advanced frame on its start tab, or VEXO Mode where the user prefers that. The first call of a run loads
// the engine's pages and values; when that fails, so does the call.
EFI_STATUS StartMainSetup();

// Undoes that loading at the end of the run.
void ReleaseMainSetup();

// Every variable as it was when setup was entered, or when its formset arrived.
const VariableImage& GetEntryValues();
void AddEntryValuesOfNewVariables();

// Shows all texts in the language that the cached language variable names.
void AdoptCachedLanguage();
// The language in use is now the one that leaving without saving returns to.
void KeepSessionLanguage();
// Returns to that language and puts the input panel away.
void DiscardSessionState();
