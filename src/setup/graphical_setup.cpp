#include "setup/graphical_setup.h"

#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "platform/hob.h"
#include "platform/modules/image_resources.h"
#include "platform/reset_control.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "setup/main_setup.h"
#include "setup/pages/boot_menus.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/popup_list.h"
#include "setup/pages/progress_box.h"
#include "setup/plugins.h"
#include "setup/setup_host.h"
#include "string_ids.h"
#include "ui/input/input_manager.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/font_table.h"

namespace {

constexpr EFI_GUID kSetupEntrySignal = Guid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");
constexpr UINT32 kProgressCodeSetupEntered = 0x03050007;

bool gSetupVideoModeDone = false;
// Set from a timer's notify, which must not touch the compositor while the main loop may be inside it.
bool gRepaintRequested = false;
const StateReset kReset([] {
    gSetupVideoModeDone = false;
    gRepaintRequested = false;
});

// A text formatted before holds no conversions any more, and formats to itself: it is not written again, since a write
// costs the string service far more than a read.
template <typename... Arguments>
bool FormatInPlace(EFI_STRING_ID id, const LANGUAGE_RECORD& language, const Arguments&... arguments) {
    const std::optional<std::u16string> format = GetHiiString(kEngineStrings, id, language.Code);
    if (format) {
        if (std::u16string text = Format(*format, arguments...); text != *format) {
            SetHiiString(kEngineStrings, id, language.Code, text);
        }
    }
    return format.has_value();
}

// The pages are laid out for 1024 x 768. Other 1024-wide modes come first in some displays' lists (1024 x 600
// squashes the layout to 78 % of its height), so they are taken only where the display has no 1024 x 768 mode.
void SelectGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop) {
    std::optional<UINT32> chosen;
    for (UINT32 mode = 0; mode < gop.Mode->MaxMode; ++mode) {
        UINTN size = 0;
        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
        if (EFI_ERROR(gop.QueryMode(&gop, mode, &size, &info))) {
            break;
        }
        const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owned(info);
        if (info->HorizontalResolution != kDesignWidth) {
            continue;
        }
        if (!chosen) {
            chosen = mode;
        }
        if (info->VerticalResolution == kDesignHeight) {
            chosen = mode;
            break;
        }
    }
    // Setting a mode clears the screen, even the one in use.
    if (chosen && *chosen != gop.Mode->Mode) {
        gop.SetMode(&gop, *chosen);
    }
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop) {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gop.Mode->Info;
    gop.Blt(&gop, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution, mode.VerticalResolution, 0);
}

// Other modules' popups are graphical for as long as this exists.
class GraphicalPostManager {
public:
    GraphicalPostManager() : manager_(LocateProtocol<POST_MANAGER_PROTOCOL>()) { SwapSlots(); }
    ~GraphicalPostManager() { SwapSlots(); }

private:
    static EFI_STATUS EFIAPI InitNoProgressBar(UINTN, UINTN, UINTN, UINTN, UINTN) { return EFI_SUCCESS; }
    static EFI_STATUS EFIAPI StepNoProgressBar() { return EFI_SUCCESS; }

    void SwapSlots() {
        if (manager_) {
            std::swap(manager_->DisplayMsgBox, message_box_);
            std::swap(manager_->InitProgressBar, init_progress_bar_);
            std::swap(manager_->SetProgressBarPosition, step_progress_bar_);
            std::swap(manager_->DisplayPopupMenu, popup_menu_);
            std::swap(manager_->DisplayProgress, progress_box_);
        }
    }

    POST_MANAGER_PROTOCOL* const manager_;
    POST_DISPLAY_MSG_BOX message_box_ = GuiMessageBoxTexts;
    POST_INIT_PROGRESS_BAR init_progress_bar_ = InitNoProgressBar;
    POST_SET_PROGRESS_BAR_POSITION step_progress_bar_ = StepNoProgressBar;
    POST_DISPLAY_POPUP_MENU popup_menu_ = GuiPopupList;
    POST_DISPLAY_PROGRESS progress_box_ = GuiProgressBoxEntry;
};

EFI_STATUS ShowFirstPage() {
    if (gPostState == POST_STATE_BOOT_MENU) {
        gEnterSetup = false;
        GraphicalBootMenu();
        gEnterSetup = true;
    }
    gPostState = POST_STATE_GRAPHICAL_SETUP;

    const UINT32 boot_mode = GetBootMode();
    if ((boot_mode == BOOT_ON_FLASH_UPDATE || boot_mode == BOOT_IN_RECOVERY_MODE) && gSetupPlugins.RunVexoFlash) {
        gSetupPlugins.RunVexoFlash();
    } else if (const EFI_STATUS status = StartMainSetup(); EFI_ERROR(status)) {
        return status;
    }
    if (ReadVariableAs<UINT8>(kFirmwareUpdateMarker) == 1) {
        gSetupPlugins.RunVexoFlash();
    }
    return EFI_SUCCESS;
}

EFI_STATUS GraphicalSetupMain(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop) {
    if (const EFI_STATUS status = CRootElement::Open(&gop); EFI_ERROR(status)) {
        return status;
    }
    Trace("setup: screen open");
    // Text popups of other drivers put the cursor back as they found it, over the pages.
    if (gST->ConOut) {
        gST->ConOut->EnableCursor(gST->ConOut, false);
    }
    LoadSetupFonts();
    Trace("setup: fonts ready");
    const SetupHost host;
    const GraphicalPostManager popups;

    const EFI_STATUS status = ShowFirstPage();
    if (!EFI_ERROR(status)) {
        CInputManager::GetInstance().RunMainLoop();
    }

    gSetupPlugins.CloseInputPanel();
    gRun.End();
    CRootElement::Close();
    ReleaseSetupFonts();
    return status;
}

void StartPointer(POINTER_DEVICE_PROTOCOL& pointer, const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode) {
    pointer.SetScreenArea(&pointer, 0, 0, static_cast<INT32>(mode.HorizontalResolution),
                          static_cast<INT32>(mode.VerticalResolution));
    pointer.Start(&pointer, kPointerAllDevices);
    pointer.SetSpeed(&pointer, kPointerSpeedNormal);
    CInputManager::GetInstance().SetPointerDevice(&pointer);
}

void StopPointer(POINTER_DEVICE_PROTOCOL& pointer) {
    CInputManager::GetInstance().SetPointerDevice(nullptr);
    pointer.Stop(&pointer);
}

void ResetMachine() {
    InvokeHook(HOOK_BEFORE_RESET);
    if (IsFullResetRequested()) {
        HardReset();
    }
    gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
}

EFI_STATUS RunGraphicalSetup() {
    auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    if (!gop) {
        return EFI_NOT_FOUND;
    }
    // The mode is taken before the pointer is looked for, so a board without one still gets setup's resolution.
    SelectGraphicsMode(*gop);
    auto* pointer = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    if (!pointer) {
        return EFI_NOT_FOUND;
    }
    StartPointer(*pointer, *gop->Mode->Info);
    auto* images = LocateProtocol<IMAGE_RESOURCES_PROTOCOL>();
    if (images) {
        images->OpenPackage(&gImagePackageGuid);
    }

    const EFI_STATUS status = GraphicalSetupMain(*gop);

    if (images) {
        images->ClosePackage(&gImagePackageGuid);
    }
    ClearScreen(*gop);
    StopPointer(*pointer);
    ReleaseMainSetup();
    if (gResetOnExit) {
        ResetMachine();
    }
    return status;
}

}  // namespace

// The build stores both strings formatted, so a boot only reads them back; a package of templates is still formatted.
void FormatVersionStrings() {
    for (const LANGUAGE_RECORD& language : gLanguages) {
        if (!FormatInPlace(kStrVersionLine, language, kVersionMajor, kVersionMinor, kVersionBuild, kBuildYear) ||
            !FormatInPlace(kStrSetupTitle, language, kBuildYear)) {
            return;
        }
    }
}

EFI_STATUS EnterGraphicalSetup() {
    Trace("setup: entered");
    ClosePostKeyTimer();
    const ScopedValue running(gSetupRunning, true);
    for (const LANGUAGE_RECORD& language : gLanguages) {
        if (!FormatInPlace(kStrVersionLine, language, kVersionMajor, kVersionMinor, kVersionBuild, kBuildYear)) {
            break;
        }
    }
    return RunGraphicalSetup();
}

void RepaintGraphicalSetup() {
    if (gSetupRunning) {
        gRepaintRequested = true;
    }
}

bool TakeRepaintRequest() {
    const bool requested = gRepaintRequested;
    gRepaintRequested = false;
    return requested;
}

void SetSetupVideoMode() {
    if (std::exchange(gSetupVideoModeDone, true)) {
        return;
    }
    SignalGuid(kSetupEntrySignal);
    InvokeHook(HOOK_SETUP_ENTRY_CHECK);
    auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    if (gop && (gPostState == POST_STATE_SETUP || gPostState == POST_STATE_GRAPHICAL_SETUP)) {
        SelectGraphicsMode(*gop);
    }
    SignalGuid(kSetupEntrySignal);
    ReportStatusCode(EFI_PROGRESS_CODE, kProgressCodeSetupEntered);
}
