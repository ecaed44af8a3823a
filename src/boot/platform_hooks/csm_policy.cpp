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

// Through the interface that other modules use, so that the policy acts only on a cache that setup has offered.
std::span<UINT8> FindOfferedVariable(const SETUP_SERVICES_PROTOCOL& services, const CHAR16* name, const EFI_GUID& guid,
                                     size_t minimum_size) {
    void* data = nullptr;
    UINTN size = 0;
    if (EFI_ERROR(services.FindCachedVariable(name, &guid, &data, &size)) || size < minimum_size) {
        return {};
    }
    return {static_cast<UINT8*>(data), size};
}

void ApplyCsmPolicy() {
    gBeforeSave.Close();
    const auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    if (!services) {
        return;
    }
    const std::span<UINT8> setup = FindOfferedVariable(*services, kSetupVariable.Name, kSetupGuid,
                                                       kSetupCsmBootDevices + sizeof(kAutomaticBootDevices));
    const std::span<UINT8> secure_boot = FindOfferedVariable(*services, u"SecureBootSetup", kBoardFormSetGuid, 1);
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
