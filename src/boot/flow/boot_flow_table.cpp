#include "boot/flow/boot_flow_table.h"

#include <algorithm>

#include "boot/graphics/post_graphics.h"
#include "boot/launch/launch.h"
#include "engine/consoles.h"
#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/password.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "textui/popups/message_box.h"

UINT32 gBootFlowPageIndex = 0;
std::optional<UINT16> gHotKeyBootOption;

namespace {

constexpr VariableId kTpmBootFlowVariable{u"TPMBootFlow", Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D")};

BootFlowHandler gModuleHotKeyHandler = nullptr;
std::unique_ptr<MESSAGE_BOX> gBootFlowMessage;
Event gBootFlowMessageTimer;

void CloseBootFlowMessage() {
    gBootFlowMessage.reset();
    gBootFlowMessageTimer.Close();
}

const StateReset kReset([] {
    gBootFlowPageIndex = 0;
    gHotKeyBootOption.reset();
    gModuleHotKeyHandler = nullptr;
    CloseBootFlowMessage();
});

EFI_STATUS EFIAPI BootFlowSetupRequest(const BOOT_FLOW*) {
    const UINT32 passwords = GetPasswordState();
    const bool refused = passwords == kUserPasswordSet || (passwords == (kUserPasswordSet | kAdminPasswordSet) &&
                                                           gPasswordAccess == PASSWORD_ACCESS_USER);
    if (!refused) {
        gPostState = POST_STATE_BOOT_MENU;
        gEnterSetup = true;
    }
    return EFI_SUCCESS;
}

// The power-on wait goes on by the status of the option's boot, as by any row's handler.
EFI_STATUS EFIAPI BootHotKeyOptionFlow(const BOOT_FLOW*) {
    if (!gHotKeyBootOption) {
        return EFI_NOT_FOUND;
    }
    return BootOptionByNumber(*gHotKeyBootOption);
}

EFI_STATUS EFIAPI SetExternalBootFlow(const BOOT_FLOW*) {
    gBootFlow = BOOT_FLOW_EXTERNAL_BOOT;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DrawOemBootFlowImage(const BOOT_FLOW*) {
    auto* provider = LocateProtocol<OEM_BOOT_FLOW_IMAGE_PROTOCOL>();
    if (!provider) {
        return EFI_NOT_FOUND;
    }
    INTN x = 0;
    INTN y = 0;
    const UINT8* file = nullptr;
    if (const EFI_STATUS status = provider->GetImage(provider, &x, &y, &file); EFI_ERROR(status)) {
        return status;
    }
    if (BltImage image; !EFI_ERROR(ConvertBmpToBlt(GetBmpFileBytes(file), image))) {
        PlaceImage(image.Pixels(), image.Size(), Placement::kAtPosition, x, y);
    }
    return provider->Release(provider);
}

EFI_STATUS EFIAPI RunModuleHotKeyHandler(const BOOT_FLOW* row) {
    return gModuleHotKeyHandler ? gModuleHotKeyHandler(row) : EFI_SUCCESS;
}

constexpr UINT16 kMainFormSetClass = 1;
constexpr UINT16 kStartForm = 0x2713;

// clang-format off
constexpr BOOT_FLOW gBootFlowTable[] = {
    {.Flow = BOOT_FLOW_NORMAL},
    {.Flow = BOOT_FLOW_START_PAGE, .PageClass = kMainFormSetClass, .PageFormId = kStartForm, .GotoPage = true},
    {.Flow = BOOT_FLOW_START_PAGE_2, .PageClass = kMainFormSetClass, .PageFormId = kStartForm, .GotoPage = true},
    {.Flow = BOOT_FLOW_PAGE_F00C, .PageClass = 0xF00C, .PageFormId = 1, .GotoPage = true,
     .ReturnHandlerResult = false, .LaunchDefaultOnNoBoot = true},
    {.Flow = BOOT_FLOW_PAGE_40, .PageClass = 0x40, .PageFormId = 1, .GotoPage = true, .LaunchDefaultOnNoBoot = true},
    {.Flow = BOOT_FLOW_PAGE_79, .PageClass = 0x79, .PageFormId = 1, .GotoPage = true, .LaunchDefaultOnNoBoot = true},
    {.Flow = BOOT_FLOW_ENTER_SETUP, .PageClass = kMainFormSetClass, .PageFormId = kStartForm, .GotoPage = true,
     .LaunchDefaultOnNoBoot = true},
    {.Flow = BOOT_FLOW_OEM_IMAGE, .Handler = DrawOemBootFlowImage},
    {.Flow = BOOT_FLOW_HOT_KEY, .Handler = BootHotKeyOptionFlow},
    {.Flow = BOOT_FLOW_BOOT_MENU, .Handler = BootFlowSetupRequest},
    {.Flow = BOOT_FLOW_MODULE_HOT_KEY, .Handler = RunModuleHotKeyHandler},
    {.Flow = BOOT_FLOW_NO_WAIT, .NoBootNotStarted = true, .SkipWait = 1},
    {.Flow = BOOT_FLOW_EXTERNAL_BOOT, .LaunchDefaultOnNoBoot = true, .SkipWait = 1, .Handler = SetExternalBootFlow},
};
// clang-format on

const BOOT_FLOW* FindCurrentRow() {
    const UINT32 tpm_flow = ReadVariableAs<UINT32>(kTpmBootFlowVariable).value_or(BOOT_FLOW_NORMAL);
    const UINT32 flow = tpm_flow != BOOT_FLOW_NORMAL ? tpm_flow : ReadStoredBootFlow();
    const BOOT_FLOW* row = std::ranges::find(gBootFlowTable, flow, &BOOT_FLOW::Flow);
    return row == std::end(gBootFlowTable) ? nullptr : row;
}

void SelectBootFlowPage(const BOOT_FLOW& row) {
    const auto page = std::ranges::find_if(gPageList, [&row](const PAGE_INFO& candidate) {
        const GUID_INFO& formset = GetPageFormSet(candidate);
        return formset.Class == row.PageClass && formset.SubClass == row.PageSubClass &&
               candidate.FormId == row.PageFormId;
    });
    if (page != gPageList.end()) {
        gEnterSetup = true;
        gBootFlowPageIndex = static_cast<UINT32>(page - gPageList.begin());
    }
}

void ShowBootFlowMessage(const BOOT_FLOW& row) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    if (!console) {
        return;
    }
    CloseBootFlowMessage();
    SetConsoleMode(EfiConsoleControlScreenText);
    console->Reset(console, false);
    UINTN columns = 0;
    UINTN rows = 0;
    const bool known = !EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &columns, &rows));
    gScreenColumns = known ? std::min(columns, kMaxScreenColumns) : kFallbackScreenColumns;
    gScreenRows = known ? std::min(rows, kMaxScreenRows) : kFallbackScreenRows;
    ClearTextScreen();

    gBootFlowMessage = std::make_unique<MESSAGE_BOX>(CONFIRM_RECORD{.MessageId = row.MessageId}, MessageBoxOptions{});
    gBootFlowMessage->Draw();
    if (row.MessageSeconds != 0) {
        gBootFlowMessageTimer = Event::After(std::chrono::seconds(row.MessageSeconds), CloseBootFlowMessage);
    }
}

}  // namespace

EFI_STATUS ProcessBootFlowEntry() {
    const BOOT_FLOW* row = FindCurrentRow();
    return row ? ProcessBootFlowRow(*row) : EFI_SUCCESS;
}

EFI_STATUS ProcessBootFlowRow(const BOOT_FLOW& row) {
    const EFI_STATUS status = row.Handler ? row.Handler(&row) : EFI_SUCCESS;
    if (row.MessageId != 0) {
        ShowBootFlowMessage(row);
    }
    if (row.GotoPage && row.PageClass != 0) {
        SelectBootFlowPage(row);
    }
    if (row.SkipWait) {
        gEnterSetup = false;
        return EFI_NOT_STARTED;
    }
    return row.ReturnHandlerResult ? status : EFI_UNSUPPORTED;
}

EFI_STATUS ProcessNoBootDeviceFlow() {
    const BOOT_FLOW* row = FindCurrentRow();
    if (!row) {
        return EFI_SUCCESS;
    }
    if (row->PageClass != 0) {
        SelectBootFlowPage(*row);
        return EFI_NOT_STARTED;
    }
    if (row->LaunchDefaultOnNoBoot) {
        LaunchFileFromAnyVolume(kRemovableMediaFile);
        SignalGuid(kBeforeFallbackShellGuid);
        LaunchFvFile(kFirmwareShellFileGuid);
    }
    return row->NoBootNotStarted ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void SetModuleHotKeyHandler(BootFlowHandler handler) {
    gModuleHotKeyHandler = handler;
}
