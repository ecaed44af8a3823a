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
constexpr int kPanelLeft = 42;
constexpr int kPanelWidth = 938;
constexpr int kPanelTextLeft = 72;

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

PAGE_ELEMENT Panel(UINT16 icon, UINT16 heading, int top, int height) {
    return style::Card()
        .At(kPanelLeft, top, kPanelWidth, height)
        .Add({
            style::Picture(icon).At(20, (height - 32) / 2, 32, 32),
            style::Heading(heading).At(kPanelTextLeft, height / 2 - 28, 400, 28),
        });
}

// `identity` must outlive the page.
PAGE_ELEMENT IdentityPanel(UINT16 icon, UINT16 heading, int top, const std::optional<BIOS_IDENTITY>& identity) {
    const auto field = [&identity](UINT16 label, const CHAR16* format, std::u16string BIOS_IDENTITY::* member) {
        return style::Text([=, &identity] {
            return Format(format, TextSource(label)(), identity ? (*identity).*member : std::u16string());
        });
    };
    return Panel(icon, heading, top, 83)
        .Add({
            field(kStrFlashModel, u"%s %s", &BIOS_IDENTITY::Model).At(kPanelTextLeft, 43, 420, 24),
            field(kStrFlashVersion, u"%s %s", &BIOS_IDENTITY::Version).At(504, 43, 200, 24),
            field(kStrFlashDate, u"%s%s", &BIOS_IDENTITY::Date).At(720, 43, 200, 24),
        });
}

}  // namespace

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
    drives_ = BuildFileSystemList();
    folder_ = u"fs0:\\";
    entries_.clear();
    chosen_image_.reset();
    ListFolder(folder_);
    page_ = BuildFlashPage();
    ShowAsCurrentPage(page_, drive_list_);
}

void FlashPage::ShowDrives() {
    ShowPage(page_, drive_list_);
}

void FlashPage::Refresh() {
    RefreshChangedItems(*page_);
}

void FlashPage::ShowCapsuleBiosInfo(const BIOS_IDENTITY& image) {
    chosen_image_ = image;
    Refresh();
}

void FlashPage::ShowFileName(std::u16string name) {
    file_name_ = std::move(name);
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
            return TextSource(kStrFlashFilePath)() + folder_ + file_name_;
        }).At(kPanelLeft + 16, 167, kPanelWidth - 32, 26),
        BuildSources(),
    });
    drive_list_ = file_list_ = nullptr;
    if (!drives_.All.empty()) {
        page.Add({BuildDriveList().As(drive_list_), BuildFileList().As(file_list_)});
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

PAGE_ELEMENT FlashPage::BuildDriveList() {
    const auto labels = [this] {
        std::vector<std::u16string> rows;
        std::ranges::transform(drives_.All, std::back_inserter(rows), &FILE_SYSTEM::Label);
        return rows;
    };
    return style::List(labels).At(90, 290, 208, 167).OnNumber([this](UINT64 row) {
        if (row < drives_.All.size()) {
            ShowFolder(drives_.All[row].Name);
        }
    });
}

PAGE_ELEMENT FlashPage::BuildFileList() {
    const auto texts = [this] {
        std::vector<std::u16string> rows;
        std::ranges::transform(entries_, std::back_inserter(rows), FormatDirectoryEntry);
        return rows;
    };
    return style::List(texts).At(320, 230, 650, 227).OnNumber([this](UINT64 row) { ChooseEntry(row); });
}

PAGE_ELEMENT FlashPage::BuildHelpPanel() {
    return Panel(image::kFlashHelp, kStrFlashHelpHeading, 585, 105)
        .Add(style::Text(kStrFlashKeyHelp).At(kPanelTextLeft, 54, 850, 24).Color(theme::kTextSecondary));
}

bool FlashPage::ListFolder(const std::u16string& folder) {
    std::optional<DIRECTORY_LISTING> listing = ListDirectory(drives_, folder, kCapsuleFilters);
    if (listing) {
        folder_ = folder;
        entries_ = std::move(*listing);
    }
    file_name_.clear();
    return listing.has_value();
}

void FlashPage::ShowFolder(const std::u16string& folder) {
    if (ListFolder(folder)) {
        file_list_->Mark(ITEM_DIRTY_REBUILD);
        MarkChangedItems(*page_);
        ShowPage(page_, entries_.empty() ? drive_list_ : file_list_);
    }
}

void FlashPage::ChooseEntry(size_t row) {
    if (row >= entries_.size()) {
        return;
    }
    const FileInfo& entry = entries_[row];
    if (!entry.IsDirectory()) {
        // A click does not move the focus, and the questions that follow return to it.
        FocusItem(*file_list_);
        FlashFromStorageFile(drives_, folder_ + entry.Name);
    } else if (const std::optional<std::u16string> folder = EnterFolder(folder_, entry.Name)) {
        ShowFolder(*folder);
    }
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
