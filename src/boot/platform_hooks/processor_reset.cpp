#include <algorithm>

#include "boot/platform_hooks/setup_hooks.h"
#include "boot/processor/cpu_type.h"
#include "engine/database/setup_database.h"
#include "engine/variable_cache.h"
#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/variables.h"

namespace {

constexpr VariableId kAmdSetupVariable{u"AmdSetup", Guid("3A997502-647A-4C82-998E-52EF9486A247")};
constexpr auto kPowerCycleReset = static_cast<EFI_RESET_TYPE>(0x80);

struct AmdSetupLayout {
    CPU_SIGNATURE Processor;
    size_t Size;
    size_t WatchedOffset;
};

constexpr AmdSetupLayout kLayout800F00{CPU_SIGNATURE_800F00, 1471, 150};
constexpr AmdSetupLayout kLayout810F00{CPU_SIGNATURE_810F00, 1447, 143};

// A warm reset can neither change the first of these nor switch the second on.
struct WatchedSettings {
    UINT8 Mode;
    UINT8 Switch;
};

std::optional<WatchedSettings> gAmdSetupCopy;

const StateReset kReset([] { gAmdSetupCopy.reset(); });

void SaveAmdSetupCopy(const AmdSetupLayout& layout) {
    const auto variable = std::ranges::find(gVariableList, kAmdSetupVariable.Guid, &VARIABLE_INFO::Guid);
    if (IsAm4Processor(layout.Processor) && variable != gVariableList.end()) {
        const auto index = static_cast<UINT32>(variable - gVariableList.begin());
        gAmdSetupCopy = Load<WatchedSettings>(gVariableCache[index], layout.WatchedOffset);
    }
}

void ResetOnAmdSetupChange(const AmdSetupLayout& layout) {
    if (!IsAm4Processor(layout.Processor) || !gAmdSetupCopy) {
        return;
    }
    const Bytes stored = ReadVariable(kAmdSetupVariable).value_or(Bytes{});
    const std::optional<WatchedSettings> now = Load<WatchedSettings>(stored, layout.WatchedOffset);
    if (now && stored.size() <= layout.Size &&
        (now->Mode != gAmdSetupCopy->Mode || (gAmdSetupCopy->Switch == 0 && now->Switch == 1))) {
        gRT->ResetSystem(kPowerCycleReset, EFI_SUCCESS, 0, nullptr);
        Halt();
    }
}

}  // namespace

void SaveAmdSetupCopyCpu800F00() {
    SaveAmdSetupCopy(kLayout800F00);
}

void SaveAmdSetupCopyCpu810F00() {
    SaveAmdSetupCopy(kLayout810F00);
}

void ResetOnAmdSetupChangeCpu800F00() {
    ResetOnAmdSetupChange(kLayout800F00);
}

void ResetOnAmdSetupChangeCpu810F00() {
    ResetOnAmdSetupChange(kLayout810F00);
}
