#include "boot/platform_hooks/post_hooks.h"

#include <utility>
#include "boot/post/post_message_window.h"
#include "engine/engine_state.h"
#include "platform/hardware.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"

namespace {

constexpr VariableId kOsIndicationsSupported{u"OsIndicationsSupported", kGlobalVariableGuid};
constexpr VariableId kOsIndications{u"OsIndications", kGlobalVariableGuid};
constexpr UINT64 EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x1;

constexpr VariableId kSetUpdateCount{u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")};

Event gConInArrival;

const StateReset kReset([] { gConInArrival.Close(); });

void OnConInArrival() {
    if (gST->ConIn) {
        SignalConInReady();
    }
}

EFI_STATUS NotifyOfBoot(void (EFIAPI* BOOT_NOTIFICATION_PROTOCOL::*notification)()) {
    const auto* listener = LocateProtocol<BOOT_NOTIFICATION_PROTOCOL>();
    if (!listener) {
        return EFI_NOT_FOUND;
    }
    (listener->*notification)();
    return EFI_SUCCESS;
}

}  // namespace

void InitPostDefaults() {
    ResetPostMessageWindow();
    HandleOsIndications();
}

void HandleOsIndications() {
    // A platform that has locked the variable refuses this write, and a request is to be honoured all the same.
    WriteVariableAs(kOsIndicationsSupported, kVolatileRuntime, EFI_OS_INDICATIONS_BOOT_TO_FW_UI);

    UINT32 attributes = kPersistentRuntime;
    const std::optional<Bytes> stored = ReadVariable(kOsIndications, &attributes);
    if (!stored) {
        WriteVariableAs(kOsIndications, kPersistentRuntime, UINT64{0});
    } else if (const UINT64 indications = LoadUnsigned(*stored); indications & EFI_OS_INDICATIONS_BOOT_TO_FW_UI) {
        WriteStoredBootFlow(BOOT_FLOW_ENTER_SETUP);
        WriteVariableAs(kOsIndications, attributes, indications & ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI);
    }
}

void SignalConInReady() {
    if (gST->ConIn) {
        gConInArrival.Close();
        SignalEventGroup(kConInReadyEventGroupGuid);
    } else if (!gConInArrival) {
        gConInArrival = Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnConInArrival);
    }
}

void ProcessPendingResetRequest() {
    auto* request = LocateProtocol<PENDING_RESET_PROTOCOL>();
    if (request && std::exchange(request->Pending, 0) != 0) {
        gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
        Halt();
    }
}

EFI_STATUS CallBeforeUefiBootHook() {
    return NotifyOfBoot(&BOOT_NOTIFICATION_PROTOCOL::BeforeUefiBoot);
}

EFI_STATUS CallAfterUefiBootHook() {
    return NotifyOfBoot(&BOOT_NOTIFICATION_PROTOCOL::AfterUefiBoot);
}

EFI_STATUS IncrementSetUpdateCount() {
    return WriteVariableAs(kSetUpdateCount, kPersistentRuntime,
                           ReadVariableAs<UINT32>(kSetUpdateCount).value_or(0) + 1);
}
