#include "tools/wizard/tuning.h"

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "platform/services.h"
#include "platform/setup_bytes.h"

namespace {

// Returns the answers that were there; nothing when "Setup" is not cached.
std::optional<TUNING_ANSWERS> ExchangeAnswers(TUNING_ANSWERS answers) {
    const std::span<UINT8> setup = FindCachedVariable(kSetupVariable.Name, kSetupVariable.Guid);
    const std::optional<TUNING_ANSWERS> old = Load<TUNING_ANSWERS>(setup, kSetupTuningAnswers);
    return Store(setup, kSetupTuningAnswers, answers) ? old : std::nullopt;
}

}  // namespace

std::optional<TuningGains> EstimateTuning(TUNING_ANSWERS answers) {
    const auto* tuning = LocateProtocol<TUNING_ESTIMATE_PROTOCOL>();
    const std::optional<TUNING_ANSWERS> kept = tuning ? ExchangeAnswers(answers) : std::nullopt;
    if (!kept) {
        return std::nullopt;
    }
    const TuningGains gains{tuning->EstimateGain(TUNING_GAIN_CPU), tuning->EstimateGain(TUNING_GAIN_DRAM)};
    ExchangeAnswers(*kept);
    return gains;
}

bool ApplyTuningAnswers(TUNING_ANSWERS answers) {
    ExchangeAnswers(answers);
    const auto* tuning = LocateProtocol<TUNING_ESTIMATE_PROTOCOL>();
    if (tuning) {
        tuning->ApplyTuning();
    }
    return tuning != nullptr;
}
