#pragma once

#include "platform/variables.h"

// What the board's overclocking module keeps.

inline constexpr VariableId kOcSettingsVariable{u"OcSettings", Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803")};
inline constexpr size_t kOcSettingsSize = 6772;
inline constexpr size_t kOcOptimalOffset = 100;  // Non-zero while the board overclocks the processor.
inline constexpr size_t kOcPowerSavingOffset = 106;
