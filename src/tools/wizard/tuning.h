// What the wizard's two answers would gain, and putting them to work.
#pragma once

#include <optional>

#include "platform/modules/tuning_estimate.h"

// In percent.
struct TuningGains {
    UINT8 Cpu;
    UINT8 Dram;
};

// Changes no setting. Nothing when the board cannot tell.
std::optional<TuningGains> EstimateTuning(TUNING_ANSWERS answers);

// Puts the answers, and the settings that the board derives from them, into the cache. False when it derives none.
bool ApplyTuningAnswers(TUNING_ANSWERS answers);
