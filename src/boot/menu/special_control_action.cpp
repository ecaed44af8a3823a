#include "boot/menu/special_control_action.h"

#include <functional>

#include "boot/launch/launch.h"
#include "boot/launch/uefi_boot.h"
#include "boot/legacy/legacy_order.h"
#include "boot/menu/boot_now.h"
#include "boot/setup_front_end.h"
#include "engine/driver_health.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/variable_cache.h"
#include "platform/text.h"
#include "textui/forms/frame_layout.h"
#include "textui/popups/message_box.h"

namespace {

// Gives the console to `launch`, unless unsaved settings need a reset first or the boot flow allows no boot.
SpecialActionResult LeaveSetupFor(const std::function<void()>& launch) {
    if (gResetOnExit) {
        return {.CarriedOut = true, .ExitRequest = SaveAndReset()};
    }
    if (gBootFlowFlags.SetupOnly) {
        return {.CarriedOut = true};
    }
    BlankConsole();
    launch();
    SetupTextLayout();
    return {.CarriedOut = true, .ConsoleUsed = true};
}

EFI_STATUS LaunchFirstOfPaths(std::u16string_view paths) {
    EFI_STATUS status = EFI_NOT_FOUND;
    for (const std::u16string_view path : Split(paths, u'|')) {
        if (EFI_ERROR(status) && !path.empty()) {
            status = LaunchFileFromAnyVolume(path);
        }
    }
    return status;
}

SpecialActionResult RunKindAction(CONTROL_INFO& control, const CONDITION_VARIABLE& variable, UINT16 entry) {
    const SpecialKind kind = variable.Kind;
    if (kind == SpecialKind::kBootOptions) {
        return LeaveSetupFor([entry] { BootNowByIndex(entry); });
    }
    if (kind == SpecialKind::kExitAction) {
        if (gSetupFrontEnd) {
            gSetupFrontEnd->RunExitAction(static_cast<UINT8>(entry));
        }
        return {.CarriedOut = true};
    }
    PrepareSpecialControlTarget(control, variable, entry);
    return {};
}

SpecialActionResult RunLaunchAction(const CONDITION_VARIABLE& variable) {
    SavedScreen screen = SaveScreen();
    EFI_STATUS status = EFI_SUCCESS;
    SpecialActionResult result = LeaveSetupFor([&] { status = LaunchSpecialControlFile(variable); });
    if (EFI_ERROR(status)) {
        RestoreScreen(std::move(screen));
        RunMessageBox({kStrWarning, kStrLaunchBlockedBySecureBoot}, MSGBOX_TYPE_OK);
        result.CarriedOut = false;
    }
    return result;
}

}  // namespace

SpecialActionResult RunSpecialControlAction(CONTROL_INFO& control) {
    const CONDITION_VARIABLE* variable = nullptr;
    const UINT16 entry = GetConditionTestValue(control, &variable);
    if (entry == kNoConditionTest || !variable) {
        return {};
    }
    if (variable->Has(kSpecialByKind)) {
        return RunKindAction(control, *variable, entry);
    }
    return variable->Has(kSpecialLaunchFvFile | kSpecialLaunchPaths) ? RunLaunchAction(*variable)
                                                                     : SpecialActionResult{};
}

void PrepareSpecialControlTarget(CONTROL_INFO& control, const CONDITION_VARIABLE& variable, UINT16 entry) {
    switch (variable.Kind) {
    case SpecialKind::kFormSetList:
        // The driver is told the entry as the question and where to find the list's record, whose layout is fixed.
        InvokeChangedCallback(control.HiiHandle, entry, reinterpret_cast<UINTN>(&variable));
        break;
    case SpecialKind::kLegacyGroups:
        SelectLegacyGroup(entry);
        PublishSelectedLegacyGroup();
        break;
    case SpecialKind::kRewriteDrivePassword:
        if (const PoolBuffer value = CopyCachedVariable(VARIABLE_INDEX_SECOND_PASSWORD)) {
            SetCachedValue(VARIABLE_INDEX_SECOND_PASSWORD, 0, value.size(), value.data());
            Wipe(value.span());
        }
        break;
    case SpecialKind::kDriverHealthDrivers:
        RefreshDriverHealthControllers(entry);
        break;
    case SpecialKind::kDriverHealthControllers:
        ProcessDriverHealthItem(control, entry);
        break;
    default:
        break;
    }
}

EFI_STATUS LaunchSpecialControlFile(const CONDITION_VARIABLE& variable) {
    const EFI_STATUS status = variable.Has(kSpecialLaunchFvFile) ? LaunchFvFile(variable.Guid) : EFI_NOT_FOUND;
    return EFI_ERROR(status) && variable.Has(kSpecialLaunchPaths) ? LaunchFirstOfPaths(variable.Name) : status;
}
