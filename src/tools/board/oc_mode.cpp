#include "tools/board/oc_mode.h"

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "platform/modules/oc_settings.h"
#include "platform/setup_bytes.h"
#include "platform/state_reset.h"

namespace {

struct Switches {
    UINT8 PowerSaving;
    UINT8 Optimal;

    bool operator==(const Switches&) const = default;
};

// What the switches were when the mode last agreed with them.
std::optional<Switches> gOcSnapshot;

const StateReset kReset([] { gOcSnapshot.reset(); });

UINT8* FindCachedMode() {
    const std::span<UINT8> setup = FindCachedVariable(kSetupVariable.Name, kSetupVariable.Guid, kSetupOcMode + 1);
    return setup.empty() ? nullptr : &setup[kSetupOcMode];
}

std::span<UINT8> FindCachedOcSettings() {
    return FindCachedVariable(kOcSettingsVariable.Name, kOcSettingsVariable.Guid, kOcPowerSaving + 1);
}

std::optional<Switches> ReadSwitches() {
    const std::span<UINT8> settings = FindCachedOcSettings();
    if (settings.empty() || !FindCachedMode()) {
        return std::nullopt;
    }
    return Switches{settings[kOcPowerSaving], settings[kOcOptimal]};
}

void ApplyOcModeToOcSettings(UINT8 mode) {
    const std::span<UINT8> settings = FindCachedOcSettings();
    if (!settings.empty() && mode < OC_MODE_CUSTOMIZED) {
        settings[kOcPowerSaving] = mode == OC_MODE_POWER_SAVING;
        settings[kOcOptimal] = mode == OC_MODE_OPTIMAL;
        SaveOcModeState();
    }
}

}  // namespace

OC_MODE_STATE GetOcMode() {
    const UINT8* mode = FindCachedMode();
    return mode ? OC_MODE_STATE{*mode, OC_MODE_COUNT} : OC_MODE_STATE{};
}

EFI_STATUS SetOcMode(UINT8 mode) {
    UINT8* cached = FindCachedMode();
    if (!cached) {
        return EFI_NOT_FOUND;
    }
    if (*cached != mode) {
        *cached = mode;
        ApplyOcModeToOcSettings(mode);
        gResetOnExit = true;
    }
    return EFI_SUCCESS;
}

void SyncOcModeWithOcSettings() {
    const std::optional<Switches> switches = ReadSwitches();
    if (!gOcSnapshot) {
        gOcSnapshot = switches;
    } else if (switches && switches != gOcSnapshot) {
        *FindCachedMode() = OC_MODE_CUSTOMIZED;
    }
}

void SaveOcModeState() {
    if (const std::optional<Switches> switches = ReadSwitches()) {
        gOcSnapshot = switches;
    }
}
