#include "tools/erase/secure_erase_page.h"

#include <algorithm>
#include <array>

#include "boot/board_setup.h"
#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "platform/modules/pcd_tokens.h"
#include "platform/reset_control.h"
#include "platform/services.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/popup_list.h"
#include "setup/pages/progress_box.h"
#include "setup/questions/page_lookup.h"
#include "setup/style.h"
#include "string_ids.h"
#include "tools/erase/erasable_drive.h"
#include "tools/image_ids.h"

namespace {

constexpr EFI_FORM_ID kToolForm = 10016;

constexpr CHAR16 kNoTitle[] = u"";

constexpr int kLeft = 42;
constexpr int kWidth = 938;
constexpr int kRowWidth = kWidth - 2 * theme::kGrid;
constexpr int kRowHeight = 48;

struct TableColumn {
    int X;
    int Width;
};
constexpr TableColumn kPortColumn{56, 112};
constexpr TableColumn kNameColumn{176, 400};
constexpr TableColumn kStateColumn{584, 152};
constexpr TableColumn kCapacityColumn{744, 170};

PAGE_ELEMENT InColumn(TableColumn column, PAGE_ELEMENT text) {
    return text.At(column.X, 0, column.Width, kRowHeight);
}

theme::Color ColorOf(EraseState state) {
    if (state == EraseState::kNotSupported) {
        return theme::kTextSecondary;
    }
    return state == EraseState::kReady ? theme::kGood : theme::kWarning;
}

// It only tells the time here, so it has no icon that offers to set it.
PAGE_ELEMENT BuildClock() {
    return style::Clock(false).At(740, 18, 152, 36).Focusable(false).Prepare([](CControl& clock) {
        clock.GetNode()->SetClipChildren(true);
    });
}

bool IsInAhciMode() {
    std::array<UINT8, kSetupVariableSize> setup{};
    return !EFI_ERROR(ReadVariableInto(kSetupVariable, setup)) && setup[kSetupSataMode] == 0;
}

// The command blocks until the drive is done, so the bar can only follow the drive's own estimate, from a timer.
SECURE_ERASE_RESULT EraseWithProgress(SECURE_ERASE_DRIVE& drive, UINT8 lba_format) {
    constexpr UINTN kComplete = 100;
    constexpr std::chrono::seconds kPeriod{1};
    const std::u16string title = TextSource(kStrSecureEraseTitle)();
    void* box = nullptr;
    const auto show = [&](PROGRESS_BOX_ACTION action, UINTN percent) {
        const CHAR16* message = action == PROGRESS_BOX_OPEN ? u"" : title.c_str();
        GuiProgressBoxEntry(action, title.c_str(), message, nullptr, percent, &box, nullptr);
    };

    show(PROGRESS_BOX_OPEN, 0);
    std::chrono::seconds elapsed{};
    Event tick = Event::Periodic(kPeriod, [&, estimate = drive.EstimatedTime] {
        elapsed += kPeriod;
        show(PROGRESS_BOX_UPDATE, std::min<UINTN>(elapsed * kComplete / estimate, kComplete));
    });
    const SECURE_ERASE_RESULT result = drive.Erase(lba_format);
    tick.Close();
    show(PROGRESS_BOX_UPDATE, kComplete);
    show(PROGRESS_BOX_CLOSE, kComplete);
    return result;
}

// Only a power cycle takes a drive out of the frozen state.
void RestartIntoSecureErase() {
    WriteVariableAs<UINT8>(kSecureEraseMarker, kPersistentRuntime, 1);
    HardReset();
}

void ShowEraseResult(SECURE_ERASE_RESULT result) {
    if (result == ERASE_OK) {
        GuiMessageBox(kNoTitle, kStrEraseCompleted);
        gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    } else if (result == ERASE_FROZEN) {
        ShowConfirmDialog(kNoTitle, kStrEraseFrozen, {RestartIntoSecureErase});
    } else {
        ShowNotice(kNoTitle, result == ERASE_NOT_SUPPORTED ? kStrEraseNotSupported : kStrEraseStopped);
    }
}

class SecureErasePage {
public:
    static SecureErasePage& Get() { return gRun.State<SecureErasePage>(); }

    void Build();
    bool Exists() const { return static_cast<bool>(page_); }
    // Without a `return_page`, leaving leads to the tab that holds the tool.
    void Open(ItemRef return_page);

private:
    PAGE_ELEMENT BuildDriveTable();
    PAGE_ELEMENT BuildDriveRow(SECURE_ERASE_DRIVE& drive);

    void SelectSecureEraseDrive(SECURE_ERASE_DRIVE& drive, SETUP_ITEM& state_label);
    void ConfirmSecureEraseTarget();
    void RunSecureErase();
    void LeaveSecureErasePage();

    SecureEraseDrives drives_;
    SECURE_ERASE_DRIVE* selected_ = nullptr;
    SETUP_ITEM* state_label_ = nullptr;
    UINT8 lba_format_ = 0;

    ItemRef page_;
    ItemRef return_page_;
    WeakPtr<SETUP_ITEM> return_focus_;
};

void SecureErasePage::Build() {
    drives_ = ScanSecureEraseDrives();
    const auto leave = [this] { LeaveSecureErasePage(); };
    page_ = style::ToolPage(kStrSecureEraseTitle, image::kSecureErase)
                .OnEscape(leave)
                .Add({
                    BuildClock(),
                    BuildDriveTable(),
                    style::Card()
                        .At(kLeft, 536, kWidth, 154)
                        .Add({
                            style::Picture(image::kEraseNote).At(20, 16, 32, 32),
                            style::Paragraph(kStrEraseDescription).At(72, 16, kWidth - 88, 134),
                        }),
                    style::Button(kStrEraseExit, leave).At(kLeft + kWidth - style::kButtonWidth, 710),
                });
}

PAGE_ELEMENT SecureErasePage::BuildDriveTable() {
    PAGE_ELEMENT rows = style::Column(2).At(theme::kGrid, 56, kRowWidth, 368);
    for (const std::unique_ptr<SECURE_ERASE_DRIVE>& drive : drives_) {
        rows.Add(BuildDriveRow(*drive));
    }
    if (drives_.empty()) {
        rows.Add(
            style::Text(kStrEraseNoDrives).Size(kRowWidth, 120).Color(theme::kTextSecondary).Align(UI_ALIGN_CENTER));
    }
    const auto title = [](UINT16 text) { return style::Text(text).Color(theme::kTextSecondary); };
    return style::Card()
        .At(kLeft, 88, kWidth, 432)
        .Add({
            style::Group()
                .At(theme::kGrid, 0, kRowWidth, kRowHeight)
                .Add({
                    InColumn(kPortColumn, title(kStrErasePort)),
                    InColumn(kNameColumn, title(kStrEraseName)),
                    InColumn(kStateColumn, title(kStrEraseStatus)),
                    InColumn(kCapacityColumn, title(kStrEraseCapacity)),
                }),
            style::Divider(theme::kGrid, kRowHeight, kRowWidth),
            rows,
        });
}

PAGE_ELEMENT SecureErasePage::BuildDriveRow(SECURE_ERASE_DRIVE& drive) {
    const PAGE_ELEMENT state = style::Text([&drive] { return drive.StateText(); }).Color(ColorOf(drive.State));
    return style::MenuButton(u"", [this, &drive, label = state.Item()] { SelectSecureEraseDrive(drive, *label); })
        .Size(kRowWidth, kRowHeight)
        .Add({
            style::Picture(image::kEraseDrive).At(16, 12, 24, 24),
            InColumn(kPortColumn, style::Text(drive.PortName)),
            InColumn(kNameColumn, style::Text(drive.ModelName)),
            InColumn(kStateColumn, state),
            InColumn(kCapacityColumn, style::Text(drive.CapacityText)),
        });
}

void SecureErasePage::Open(ItemRef return_page) {
    return_page_ = std::move(return_page);
    return_focus_ = gRun.CurrentFocus;
    ShowAsCurrentPage(page_);
}

void SecureErasePage::SelectSecureEraseDrive(SECURE_ERASE_DRIVE& drive, SETUP_ITEM& state_label) {
    selected_ = &drive;
    state_label_ = &state_label;
    if (!drive.LbaFormats.empty()) {
        // A cancelled choice is no consent to erase the drive with the first format.
        const std::optional<size_t> format = RunPopupList(kStrLbaFormatTitle, kStrLbaFormatHelp, drive.LbaFormats);
        if (!format) {
            return;
        }
        lba_format_ = static_cast<UINT8>(*format);
    }
    if (drive.State != EraseState::kNotSupported) {
        ShowConfirmDialog(kNoTitle, drive.State == EraseState::kReady ? kStrEraseFirstQuestion : kStrEraseBackUpFirst,
                          {[this] { ConfirmSecureEraseTarget(); }});
    }
}

void SecureErasePage::ConfirmSecureEraseTarget() {
    if (selected_->State == EraseState::kFrozen) {
        ShowEraseResult(ERASE_FROZEN);
    } else {
        ShowConfirmDialog(kNoTitle, kStrEraseLastQuestion, {[this] { RunSecureErase(); }});
    }
}

void SecureErasePage::RunSecureErase() {
    const SECURE_ERASE_RESULT result = EraseWithProgress(*selected_, lba_format_);
    SetItemAttributes(*state_label_, {{UI_ATTR_COLOR, ColorOf(selected_->State)}});
    RefreshChangedItems(*state_label_);
    ShowEraseResult(result);
}

void SecureErasePage::LeaveSecureErasePage() {
    if (!GuiMessageBox(kStrSecureEraseTitle, kStrLeaveSecureErase, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    if (return_page_) {
        return ShowAsCurrentPage(std::exchange(return_page_, nullptr), return_focus_.get());
    }
    ReturnToAdvancedFrame();
    if (const PAGE_INFO* tools = FindPageByKey(kToolForm)) {
        OpenTabPage(tools->PageId);
    }
}

}  // namespace

void InitSecureErase() {
    if (IsInAhciMode()) {
        SecureErasePage::Get().Build();
    }
}

void OpenSecureErasePage() {
    // Erasing one member of an array would destroy the data on the others too.
    if (ReadPcd<UINT8>(kPcdSataRaidMode).value_or(0) != 0) {
        GuiMessageBox(kStrSecureEraseTitle, kStrEraseNeedsAhci);
    } else if (SecureErasePage& page = SecureErasePage::Get(); page.Exists()) {
        page.Open(gRun.CurrentPage);
    }
}

void ResumeSecureErase() {
    if (SecureErasePage& page = SecureErasePage::Get(); page.Exists()) {
        page.Open(nullptr);
    }
}
