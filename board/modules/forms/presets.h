// The variables that a formset needs to exist, as the forms compiler lists them.
#pragma once

#include <vector>

#include "platform/variables.h"

struct Preset {
    VariableName Id;
    UINT32 Attributes = 0;
    ByteSpan Value;

    bool IsPersistent() const { return (Attributes & EFI_VARIABLE_NON_VOLATILE) != 0; }
};

// The values point into `presets`.
std::vector<Preset> ReadPresets(ByteSpan presets);

// Creates each variable that does not exist.
void CreatePresetVariables(ByteSpan presets);
