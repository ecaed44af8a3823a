#include "boot/post/power_on_flow.h"

#include <algorithm>

#include "boot/flow/boot_flow_table.h"
#include "boot/launch/launch.h"
#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_order.h"
#include "boot/options/boot_options.h"
#include "boot/options/load_languages.h"
#include "boot/post/post_screen.h"
#include "boot/post/post_wait.h"
#include "boot/post/restart_markers.h"
#include "engine/delegates.h"
#include "engine/engine_lifetime.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "platform/hardware.h"
#include "platform/modules/setup_notifications.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "string_ids.h"

namespace {

constexpr VariableId kBootNext{u"BootNext", kGlobalVariableGuid};

// Gives the boot back to the module that asked for BOOT_FLOW_EXTERNAL_BOOT.
EFI_STATUS EndBootFlowEarly(EFI_STATUS status) {
    gBootFlow = BOOT_FLOW_NORMAL;
    WriteStoredBootFlow(BOOT_FLOW_NORMAL);
    return status;
}

bool IsActiveOption(UINT16 number) {
    const BOOT_OPTION_RECORD* option = FindBootOption(number);
    return option && option->IsActive();
}

bool IsBootable(UINT16 number) {
    const BOOT_OPTION_RECORD* option = FindBootOption(number);
    return option && option->IsActive() && (!option->IsLegacy() || IsLegacyGroupBootable(*option));
}

// Disabled options are sorted to the end, so the first of them ends the walk.
std::vector<UINT16> ReadActiveBootOrder() {
    std::vector<UINT16> order = ReadStoredBootOrder();
    order.erase(std::ranges::find_if_not(order, IsActiveOption), order.end());
    return order;
}

bool PollForSetupRequest() {
    InvokeHook(HOOK_CHECK_POST_KEYS);
    return gEnterSetup;
}

void ReportNoOptionAndWaitForKey() {
    if (gST->ConOut) {
        gST->ConOut->OutputString(gST->ConOut, GetEngineString(kStrNoOptionToBoot).c_str());
    }
    if (gST->ConIn) {
        UINTN signalled = 0;
        gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &signalled);
    }
}

void RepairEngineVariable() {
    if (GetVariableData(VARIABLE_INDEX_QORVYN_SETUP).size() < sizeof(QORVYN_SETUP)) {
        ReleaseSetupEngine(ExtendEngineVariable());
    }
}

void FallBackAfterFailedBoot() {
    if (gPasswordAccess != PASSWORD_ACCESS_USER) {
        gEnterSetup = true;
    } else if (!EFI_ERROR(LocateLegacyBios())) {
        gLegacyBios->LegacyBoot(gLegacyBios, nullptr, 0, nullptr);
    }
}

// One call of RunBootFlow, from the end of the POST wait on: setup and boot attempts in turn.
class BootLoop {
public:
    EFI_STATUS RunSetupIfRequested() {
        update_marker_ = ReadVariableAs<UINT8>(kFirmwareUpdateMarker).value_or(update_marker_);
        gEnterSetup = gPasswordAccess != PASSWORD_ACCESS_USER && (update_marker_ == 1 || gEnterSetup);
        if (gEnterSetup) {
            status_ = RunSetup();
        }
        return status_;
    }

    EFI_STATUS Run() {
        for (;; CpuPause()) {
            RunSetupIfRequested();
            if (gBootFlowFlags.SetupOnly) {
                gEnterSetup = true;
                continue;
            }
            RepairEngineVariable();
            gPostState = POST_STATE_BOOTING;
            InvokeHook(HOOK_BEFORE_BOOT);

            const Outcome outcome = TryBootNext() ? TryBootOrder() : Outcome::kHandedOver;
            if (outcome == Outcome::kHandedOver) {
                return EndBootFlowEarly(status_);
            }
            if (outcome == Outcome::kNothingBooted) {
                FallBackAfterFailedBoot();
            }
        }
    }

private:
    enum class Outcome { kNothingBooted, kSetupRequested, kHandedOver };

    static EFI_STATUS RunSetup() {
        const ScopedValue no_post_output(gPostOutputEnabled, false);
        const ScopedValue running(gSetupRunning, true);
        if (gPostState != POST_STATE_BOOT_MENU) {
            gPostState = POST_STATE_SETUP;
        }
        if (gST->ConIn) {
            gST->ConIn->Reset(gST->ConIn, false);
        }
        CompleteBootOptions();
        return gGraphicalSetup ? gGraphicalSetup->EnterGraphicalSetup() : EFI_UNSUPPORTED;
    }

    // False when the boot belongs to another module.
    bool TryBootNext() {
        const std::optional<UINT16> number = ReadVariableAs<UINT16>(kBootNext);
        if (!number) {
            return true;
        }
        DeleteVariable(kBootNext);
        if (gBootFlow == BOOT_FLOW_EXTERNAL_BOOT) {
            return false;
        }
        BootOptionByNumber(*number);
        return true;
    }

    Outcome TryBootOrder() {
        const std::vector<UINT16> order = ReadActiveBootOrder();
        if (order.empty()) {
            return WaitWithoutOptions();
        }
        for (;; CpuPause()) {
            if (!TryEachOption(order)) {
                return Outcome::kHandedOver;
            }
            if (ProcessNoBootDeviceFlow() != EFI_NOT_STARTED) {
                return Outcome::kNothingBooted;
            }
            if (PollForSetupRequest()) {
                return Outcome::kSetupRequested;
            }
        }
    }

    // False when the boot belongs to another module.
    bool TryEachOption(std::span<const UINT16> order) {
        for (; !order.empty(); order = order.subspan(1)) {
            if (!IsBootable(order.front())) {
                continue;
            }
            status_ = BootOptionByNumber(order.front(), order);
            if (!std::exchange(attempted_, true)) {
                SignalGuid(kFirstBootAttemptReturnedGuid);
                if (gBootFlow == BOOT_FLOW_EXTERNAL_BOOT) {
                    return false;
                }
            }
        }
        return true;
    }

    static Outcome WaitWithoutOptions() {
        EFI_STATUS answer = ProcessNoBootDeviceFlow();
        while (answer == EFI_NOT_STARTED) {
            ReportNoOptionAndWaitForKey();
            if (PollForSetupRequest()) {
                return Outcome::kSetupRequested;
            }
            answer = ProcessNoBootDeviceFlow();
            gBootFlow = BOOT_FLOW_NORMAL;
        }
        return Outcome::kNothingBooted;
    }

    EFI_STATUS status_ = EFI_SUCCESS;
    UINT8 update_marker_ = 0;
    bool attempted_ = false;
};

void TakeOverFromPostScreen() {
    SelectStartPageFromFlags();
    InvokeHook(HOOK_BOOT_FLOW_START);
    EnsurePostScreen();
    if (!gVariableCache.Exists()) {
        BuildVariableCache();
    }
    ClosePostKeyTimer();
    DrainKeyboardController();
}

}  // namespace

EFI_STATUS RunBootFlow() {
    const ScopedValue depth(gBootFlowDepth, gBootFlowDepth + 1);
    if (gBootFlowDepth > 1) {
        gEnterSetup = true;
        return BootLoop().RunSetupIfRequested();
    }

    TakeOverFromPostScreen();
    const ApplicationTplScope application_level;
    LoadBootOptions();
    LoadLanguages();
    if (gGraphicalSetup) {
        gGraphicalSetup->FormatVersionStrings();
    }
    gPostState = POST_STATE_BOOT_MANAGER;
    Trace("setup: boot manager ready");
    if (!RunPostWait()) {
        return EndBootFlowEarly(EFI_UNSUPPORTED);
    }
    Trace("setup: POST wait over");
    return BootLoop().Run();
}
