#pragma once

#include "platform/variables.h"

// What the board's overclocking module keeps.

inline constexpr VariableId kOcSettingsVariable{u"OcSettings", Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803")};
inline constexpr size_t kOcSettingsSize = 6772;
