#include "engine/engine_state.h"

#include "engine/hooks.h"
#include "platform/services.h"
#include "platform/state_reset.h"

POST_STATE gPostState = POST_STATE_INIT;
bool gEnterSetup = false;
UINT32 gBootFlow = BOOT_FLOW_NORMAL;
BOOT_FLOW_FLAGS gBootFlowFlags{};
UINT64 gBootFlowDepth = 0;
bool gPostOutputEnabled = true;
bool gSetupRunning = false;
UINT8 gQuietBoot = 0;
UINT32 gCurrentPageIndex = 0;
bool gInDriverCallback = false;
bool gInFormBroadcast = false;
UINTN gBrowserAction = 0;

namespace {

constexpr VariableId kBootFlowVariable{u"BootFlow", Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64")};
constexpr std::chrono::milliseconds kPostKeyPeriod{500};

Event gPostKeyTimer;

const StateReset kReset([] {
    gPostState = POST_STATE_INIT;
    gEnterSetup = false;
    gBootFlow = BOOT_FLOW_NORMAL;
    gBootFlowFlags = {};
    gBootFlowDepth = 0;
    gPostOutputEnabled = true;
    gSetupRunning = false;
    gQuietBoot = 0;
    gCurrentPageIndex = 0;
    gInDriverCallback = false;
    gInFormBroadcast = false;
    gBrowserAction = 0;
    ClosePostKeyTimer();
});

}  // namespace

UINT32 ReadStoredBootFlow() {
    return ReadVariableAs<UINT32>(kBootFlowVariable).value_or(BOOT_FLOW_NORMAL);
}

EFI_STATUS WriteStoredBootFlow(UINT32 flow) {
    return WriteVariableAs(kBootFlowVariable, kVolatileBootOnly, flow);
}

void StartPostKeyTimer() {
    if (gPostKeyTimer) {
        return;
    }
    gPostKeyTimer = Event::Periodic(kPostKeyPeriod, [] { InvokeHook(HOOK_CHECK_POST_KEYS); });
    if (gPostKeyTimer) {
        gPostKeyTimer.Signal();
    }
}

void ClosePostKeyTimer() {
    gPostKeyTimer.Close();
}
