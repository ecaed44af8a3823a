#include "boot/board_setup.h"
#include "boot/platform_hooks/setup_hooks.h"
#include "boot/services/setup_services.h"
#include "engine/database/records.h"
#include "engine/defaults.h"
#include "platform/modules/setup_notifications.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

constexpr VariableId kForceCsmEnableVariable{u"ForceCsmEnable", kSetupGuid};
constexpr VariableId kVgaNotFoundVariable{u"VgaNotFoundFlag", kSetupGuid};

constexpr UINT8 kSecureBootEnabled = 1;
// The boot-device choices that go with an automatically chosen CSM mode.
constexpr UINT8 kAutomaticBootDevices[] = {0, 5, 5, 2, 5};

UINT8 gCsmMode = CSM_MODE_ENABLED;  // As stored when setup started.
bool gForceCsmEnable = false;
Event gBeforeSave;

const StateReset kReset([] {
    gCsmMode = CSM_MODE_ENABLED;
    gForceCsmEnable = false;
    gBeforeSave.Close();
});

void ApplyCsmPolicy() {
    gBeforeSave.Close();
    const std::span<UINT8> setup =
        FindCachedVariable(kSetupVariable.Name, kSetupGuid, kSetupCsmBootDevices + sizeof(kAutomaticBootDevices));
    const std::span<UINT8> secure_boot = FindCachedVariable(u"SecureBootSetup", kBoardFormSetGuid);
    if (setup.empty() || secure_boot.empty()) {
        return;
    }
    if (setup[kSetupCsmChoice] != CSM_MODE_AUTO) {
        setup[kSetupCsmMode] = setup[kSetupCsmChoice];
    } else {
        const bool disable = secure_boot.front() == kSecureBootEnabled && !gForceCsmEnable;
        setup[kSetupCsmMode] = disable ? CSM_MODE_DISABLED : CSM_MODE_ENABLED;
        StoreBytes(setup, kSetupCsmBootDevices, kAutomaticBootDevices);
    }
    // Default orders that were made without the CSM lack the legacy options.
    if (gCsmMode == CSM_MODE_DISABLED && setup[kSetupCsmMode] == CSM_MODE_ENABLED) {
        DeleteVariable(kDefaultBootOrderVariable);
        DeleteVariable(kDefaultLegacyDevOrderVariable);
    }
}

}  // namespace

void InitCsmPolicy() {
    DeleteVariable(kVgaNotFoundVariable);
    gCsmMode = ReadStoredSetupByte(kSetupCsmMode).value_or(CSM_MODE_ENABLED);
    gForceCsmEnable = ReadVariable(kForceCsmEnableVariable).has_value();
    gBeforeSave = Event::OnProtocol(kBeforeSaveGuid, ApplyCsmPolicy);
}
