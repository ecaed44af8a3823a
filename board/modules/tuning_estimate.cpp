#include "board/modules/tuning_estimate.h"

#include "board/modules/hardware/processor.h"
#include "board/modules/lent_variable.h"
#include "board_forms.h"
#include "platform/modules/tuning_estimate.h"
#include "platform/setup_bytes.h"
#include "platform/status_code.h"

namespace {

struct Tuning {
    UINT8 CoreRatio;
    UINT16 MemoryRate;
};

Tuning ChooseTuning() {
    const TUNING_ANSWERS answers =
        Load<TUNING_ANSWERS>(BorrowSetupVariable(board_forms::kSetupVariable), kSetupTuningAnswers)
            .value_or(TUNING_ANSWERS{});
    const bool gaming = answers.Scenario == TUNING_SCENARIO_GAMING;
    switch (answers.Cooler) {
    case TUNING_COOLER_WATER:
        return gaming ? Tuning{42, 3200} : Tuning{40, 2933};
    case TUNING_COOLER_TOWER:
        return gaming ? Tuning{40, 3000} : Tuning{39, 2933};
    default:
        return gaming ? Tuning{38, 2933} : Tuning{37, 2800};
    }
}

UINT8 GainOver(UINT32 present, UINT32 tuned) {
    return static_cast<UINT8>(tuned > present ? ((tuned - present) * 100 + present / 2) / present : 0);
}

UINT8 EFIAPI EstimateGain(TUNING_GAIN_KIND kind) {
    const Tuning tuning = ChooseTuning();
    const OperatingPoint& now = GetOperatingPoint();
    return kind == TUNING_GAIN_CPU ? GainOver(now.CoreRatio, tuning.CoreRatio * 100)
                                   : GainOver(now.MemoryRate, tuning.MemoryRate);
}

void EFIAPI ApplyTuning() {
    const Tuning tuning = ChooseTuning();
    const MutableByteSpan settings = BorrowSetupVariable(board_forms::kOcSettingsVariable);
    if (Store(settings, kOcCoreRatioOffset, tuning.CoreRatio) &&
        Store(settings, kOcMemoryRateOffset, tuning.MemoryRate)) {
        Trace("Tuned to ratio %d and DDR4-%d", tuning.CoreRatio, tuning.MemoryRate);
    }
}

constexpr TUNING_ESTIMATE_PROTOCOL kTuningEstimate{EstimateGain, ApplyTuning};

}  // namespace

void InstallTuningEstimate() {
    InstallProtocol(&kTuningEstimate);
}
