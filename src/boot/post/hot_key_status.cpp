#include "boot/post/hot_key_status.h"

#include <utility>

#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "platform/modules/post_status.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

EFI_HANDLE gHandle = nullptr;

const StateReset kReset([] { gHandle = nullptr; });

EFI_STATUS EFIAPI ReadPostKeysHook(BOOLEAN* enter_setup, UINT32* boot_flow) {
    if (!enter_setup || !boot_flow) {
        return EFI_INVALID_PARAMETER;
    }
    InvokeHook(HOOK_CHECK_POST_KEYS);
    *enter_setup = gEnterSetup;
    *boot_flow = gBootFlow;
    return gEnterSetup || gBootFlow != BOOT_FLOW_NORMAL ? EFI_SUCCESS : EFI_NOT_READY;
}

void EFIAPI StopPolling() {
    ClosePostKeyTimer();
}

void EFIAPI DoNothing() {}

constexpr HOT_KEY_STATUS_PROTOCOL kHotKeyStatus = {ReadPostKeysHook, StopPolling, DoNothing};

}  // namespace

void InstallHotKeyStatusProtocol() {
    InstallProtocol(&kHotKeyStatus, &gHandle);
}

void UninstallHotKeyStatusProtocol() {
    if (gHandle) {
        UninstallProtocol(HOT_KEY_STATUS_PROTOCOL::kGuid, &kHotKeyStatus, std::exchange(gHandle, nullptr));
    }
}
