#include "update/flash/flash_page.h"

#include "platform/build_settings.h"
#include "platform/hob.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "string_ids.h"
#include "update/flash/flash_steps.h"
#include "update/flash/internet_update.h"
#include "update/image_ids.h"

namespace {

constexpr std::u16string_view kCapsuleFilters[] = {u".cap", u".CAP"};
constexpr int kPanelLeft = kBrowserPanelLeft;
constexpr int kPanelWidth = kBrowserPanelWidth;

// Read once a boot: loading a capsule replaces the flash driver that knows the running firmware's model.
bool gRunningBiosRead = false;
std::optional<BIOS_IDENTITY> gRunningBios;

const StateReset kReset([] {
    gRunningBiosRead = false;
    gRunningBios.reset();
});

void ReadRunningBios() {
    if (!std::exchange(gRunningBiosRead, true) && (gRunningBios = ReadFlashDriverIdentity())) {
        gRunningBios->Version = Format(u"%a%a", gBuildSettings.VersionMajor, gBuildSettings.VersionMinor);
        gRunningBios->Date = Widen(gBuildSettings.Date);
    }
}

// `identity` must outlive the page.
PAGE_ELEMENT IdentityPanel(UINT16 icon, UINT16 heading, int top, const std::optional<BIOS_IDENTITY>& identity) {
    const auto field = [&identity](UINT16 label, const CHAR16* format, std::u16string BIOS_IDENTITY::* member) {
        return [=, &identity] {
            return Format(format, TextSource(label)(), identity ? (*identity).*member : std::u16string());
        };
    };
    return BuildFirmwarePanel(icon, heading, top, field(kStrFlashModel, u"%s %s", &BIOS_IDENTITY::Model),
                              field(kStrFlashVersion, u"%s %s", &BIOS_IDENTITY::Version),
                              field(kStrFlashDate, u"%s%s", &BIOS_IDENTITY::Date));
}

}  // namespace

FlashPage::FlashPage()
    : browser_(kCapsuleFilters, [this](const std::u16string& path) { FlashFromStorageFile(browser_.Drives(), path); }) {
}

FlashPage& FlashPage::Get() {
    return gRun.State<FlashPage>();
}

void FlashPage::Open() {
    if (gRun.CurrentPage != page_) {
        return_page_ = gRun.CurrentPage;
        SETUP_ITEM* focused = return_page_ ? FindFocusedItem(*return_page_) : nullptr;
        return_focus_ = focused ? focused : gRun.CurrentFocus.get();
    }
    ReadRunningBios();
    const FILE_SYSTEM_LIST drives = BuildFileSystemList();
    browser_.Reset(drives, drives.All);
    chosen_image_.reset();
    page_ = BuildFlashPage();
    ShowAsCurrentPage(page_, browser_.DriveList());
}

void FlashPage::ShowDrives() {
    ShowPage(page_, browser_.DriveList());
}

void FlashPage::Refresh() {
    RefreshChangedItems(*page_);
}

void FlashPage::ShowCapsuleBiosInfo(const BIOS_IDENTITY& image) {
    chosen_image_ = image;
    Refresh();
}

void FlashPage::ShowFileName(std::u16string name) {
    browser_.SetFileName(std::move(name));
    Refresh();
}

void FlashPage::ShowProgress(UINT32 done, UINT32 total) {
    const UINT32 percent = total == 0 ? 0 : UINT64{done} * 100 / total;
    if (std::exchange(percent_written_, percent) != percent) {
        MarkChangedItems(*page_);
        ShowPage(page_);
        PumpUi();
    }
}

void FlashPage::HideProgress() {
    percent_written_.reset();
    Refresh();
}

ItemRef FlashPage::BuildFlashPage() {
    const auto leave = [this] { AskLeaveVexoFlash(); };
    PAGE_ELEMENT page = style::ToolPage(kStrFlashUtilityTitle, image::kFlashUtility);
    page.OnEscape(leave).Add({
        IdentityPanel(image::kFlashChip, kStrFlashHeading, 80, gRunningBios),
        style::Text([this] {
            return TextSource(kStrFlashFilePath)() + browser_.Path();
        }).At(kPanelLeft + 16, 167, kPanelWidth - 32, 26),
        BuildSources(),
    });
    if (!browser_.Drives().All.empty()) {
        page.Add({browser_.BuildDriveList().At(90, 290, 208, 167), browser_.BuildFileList().At(320, 230, 650, 227)});
    }
    const auto writing = [this] { return percent_written_.has_value(); };
    return page.Add({
        IdentityPanel(image::kFlashFile, kStrFlashFileHeading, 487, chosen_image_),
        BuildHelpPanel().VisibleIf(std::not_fn(writing)),
        style::Card().At(kPanelLeft, 585, kPanelWidth, 105).VisibleIf(writing),
        style::Text(kStrFlashProcessing).At(100, 620, 770, 20).VisibleIf(writing),
        style::ProgressBar()
            .At(100, 640, 770, 20)
            .VisibleIf(writing)
            .Value(UI_VALUE_INT64, [this] { return UI_VALUE::FromInteger(percent_written_.value_or(0)); }),
        style::Text([this] { return Format(u"%d%%", percent_written_.value_or(0)); })
            .At(886, 640, 64, 20)
            .VisibleIf(writing),
        style::Button(kStrFlashExit, leave).At(kPanelLeft + kPanelWidth - style::kButtonWidth, 710),
    });
}

PAGE_ELEMENT FlashPage::BuildSources() {
    const auto link_state = [] {
        return TextSource(gInternetUpdate.IsOnline() ? kStrInternetOnline : kStrInternetOffline)();
    };
    return style::Card()
        .At(kPanelLeft, 197, kPanelWidth, 278)
        .Add({
            style::Caption(kStrFlashDrive).At(16, 4, 240, 26),
            style::Caption(kStrFlashFolder).At(290, 4, 240, 26),
            style::Block(theme::kDivider).At(268, 10, 1, 258),
            style::Row()
                .At(8, 31, 252, 30)
                .Add(style::ToolButton({image::kFlashInternet, image::kFlashInternetActive}, link_state,
                                       [] { gInternetUpdate.OpenInternetUpdate(); })),
            style::Divider(16, 61, 240),
            style::Picture(image::kFlashStorage).At(14, 68, 18, 18),
            style::Text(kStrStorageDevices).At(37, 64, 223, 26).Font(theme::kFontCaption),
        });
}

PAGE_ELEMENT FlashPage::BuildHelpPanel() {
    return BuildBrowserPanel(image::kFlashHelp, kStrFlashHelpHeading, 585, 105, 24)
        .Add(style::Text(kStrFlashKeyHelp).At(kBrowserPanelTextLeft, 54, 850, 24).Color(theme::kTextSecondary));
}

void FlashPage::AskLeaveVexoFlash() {
    if (!GuiMessageBox(kStrFlashMessageTitle, kStrLeaveFlashUtility, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    // These boots go straight to the utility: there is no page to return to.
    if (GetBootMode() == BOOT_IN_RECOVERY_MODE || GetBootMode() == BOOT_ON_FLASH_UPDATE) {
        ResetCold();
    }
    ShowAsCurrentPage(std::exchange(return_page_, nullptr), return_focus_.get());
}
