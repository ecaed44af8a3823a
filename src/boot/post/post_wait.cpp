#include "boot/post/post_wait.h"

#include <algorithm>

#include "boot/flow/boot_flow_table.h"
#include "boot/post/platform_request.h"
#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "platform/hardware.h"
#include "platform/modules/setup_notifications.h"
#include "platform/services.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT16 kKeyboardStatusPort = 0x64;
constexpr UINT8 kKeyboardOutputFull = 0x01;
constexpr UINT16 kPostCodePort = 0x80;

constexpr UINT16 kDefaultTimeoutSeconds = 10;
constexpr UINT16 kEndlessTimeout = 0xFFFF;

using Tenths = std::chrono::duration<UINT32, std::deci>;
constexpr Tenths kLongestTimeout{0xFFFE};
// The longest time-out that is still counted to the second.
constexpr UINT16 kLongestExactSeconds = 6552;

// Nothing: the wait has no end.
using Timeout = std::optional<Tenths>;

void PollHotKeys() {
    InvokeHook(HOOK_CHECK_POST_KEYS);
}

bool IsAnythingRequested() {
    return gEnterSetup || gBootFlow != BOOT_FLOW_NORMAL;
}

Timeout ReadBootTimeout() {
    std::optional<UINT16> seconds = Load<UINT16>(ReadVariableByIndex(VARIABLE_INDEX_BOOT_TIMEOUT).span());
    if (!seconds) {
        seconds = kDefaultTimeoutSeconds;
        WriteVariableByIndex(VARIABLE_INDEX_BOOT_TIMEOUT, BytesOf(*seconds));
    }
    if (seconds == kEndlessTimeout) {
        return std::nullopt;
    }
    return *seconds > kLongestExactSeconds ? kLongestTimeout : Tenths(std::chrono::seconds(*seconds));
}

// A request that another module stored wins over a hot key, except that a hot key calls off an external boot.
bool ReconcileBootFlow() {
    if (!IsAnythingRequested()) {
        return true;
    }
    const UINT32 stored = ReadStoredBootFlow();
    if (stored == BOOT_FLOW_NORMAL) {
        WriteStoredBootFlow(gBootFlow);
        return true;
    }
    if (stored == BOOT_FLOW_EXTERNAL_BOOT && (gBootFlow != BOOT_FLOW_EXTERNAL_BOOT || gEnterSetup)) {
        return false;
    }
    gBootFlow = BOOT_FLOW_NORMAL;
    return true;
}

Timeout ApplyStoredBootFlow(Timeout timeout) {
    switch (ProcessBootFlowEntry()) {
    case EFI_UNSUPPORTED:
        gBootFlowFlags.SetupOnly = true;
        return std::nullopt;
    case EFI_NOT_STARTED:
        return Tenths::zero();
    default:
        return timeout;
    }
}

bool IsPowerOnPasswordOutstanding() {
    return gPasswordAccess == PASSWORD_ACCESS_NONE && (GetPasswordState() & kUserPasswordSet) != 0;
}

void WaitForRequest(Timeout timeout) {
    Event timer = timeout ? Event::Timeout(*timeout) : Event();
    // Without the timer the time-out would never end.
    bool over = timeout && (*timeout == Tenths::zero() || !timer);
    SignalGuid(kBeforePostWaitGuid);
    while (!over && !IsAnythingRequested()) {
        PollHotKeys();
        InvokeHook(HOOK_POST_WAIT_IDLE);
        CpuPause();
        over = timer && timer.Check();
    }
    SignalGuid(kAfterPostWaitGuid);
}

}  // namespace

void DrainKeyboardController() {
    if (gEnterSetup || ReadStoredBootFlow() != BOOT_FLOW_EXTERNAL_BOOT ||
        (ReadPort<UINT8>(kKeyboardStatusPort) & kKeyboardOutputFull) == 0) {
        return;
    }
    const Event poll = Event::Periodic(100ms, PollHotKeys);
    WritePort(kPostCodePort, ReadPort<UINT8>(kKeyboardStatusPort));
    Stall(1s);
    PollHotKeys();
}

bool RunPostWait() {
    Timeout timeout = ReadBootTimeout();
    PollHotKeys();
    if (!ReconcileBootFlow()) {
        return false;
    }
    SignalGuid(kBootFlowDecidedGuid);
    CheckPlatformSetupRequest();
    ReadSecureEraseRequest();

    timeout = ApplyStoredBootFlow(timeout);
    if (gBootFlow != BOOT_FLOW_EXTERNAL_BOOT) {
        gBootFlow = BOOT_FLOW_NORMAL;
    } else if (IsPowerOnPasswordOutstanding()) {
        return false;
    }

    WaitForRequest(timeout);
    if (!gBootFlowFlags.SetupOnly && gBootFlow != BOOT_FLOW_NORMAL) {
        WriteStoredBootFlow(gBootFlow);
        ProcessBootFlowEntry();
    }
    return true;
}
