#include "tools/wizard/raid_dialogs.h"

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "setup/page_display.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/wizard_frame.h"

using namespace wizard;

namespace {

constexpr int kDiskRowHeight = 48;
constexpr int kDiskListHeight = 3 * (kDiskRowHeight + theme::kGrid);
constexpr int kMessageLeft = kLeft + 48;
constexpr int kMessageWidth = kWidth - 48;
constexpr int kVolumeListWidth = 184;
constexpr int kDetailsLeft = kLeft + kVolumeListWidth + 24;
constexpr int kDetailsWidth = kLeft + kWidth - kDetailsLeft;

PAGE_ELEMENT RaidBox() {
    return Box(kStrRaid, image::kWizardTitleIcon);
}

// The volume's facts as `format` lists them, and its disks.
PAGE_ELEMENT BuildVolumeFacts(const RaidVolume& volume, UINT16 format, int width) {
    constexpr int kDisksTop = 140;
    return style::Group()
        .Size(width, kDisksTop + kDiskListHeight)
        .Add({
            style::Paragraph(Format(GetEngineString(format), volume.Name, volume.Level, volume.Size, volume.Status))
                .At(0, 0, width, 92),
            style::Divider(0, 96, width),
            style::Heading(kStrRaidUsedDisks).At(0, 104, width, 28),
            BuildDiskList(volume.Disks, 0, kDisksTop, width),
        });
}

bool AskToErase(UINT16 warning, const std::vector<RaidDisk>& disks) {
    bool agreed = false;
    const Action agree = [&agreed] {
        agreed = true;
        EndModalDialog();
    };
    // Cancel has the focus, or a held Enter would answer both questions.
    SETUP_ITEM* cancel = nullptr;
    const PAGE_ELEMENT dialog = RaidBox().Add({
        style::Picture(image::kWizardWarning).At(kLeft, kDialogTop + 24, 32, 32),
        style::Paragraph(warning).At(kMessageLeft, kDialogTop + 24, kMessageWidth, 160),
        style::Divider(kLeft, kDialogTop + 192, kWidth),
        BuildDiskList(disks, kLeft, kDialogTop + 216, kWidth),
        InSlot(style::Button(kStrYes, agree), 1),
        InSlot(style::PrimaryButton(kStrCancel, EndModalDialog).As(cancel), 0),
    });
    RunModalDialog(dialog, cancel);
    return agreed;
}

}  // namespace

PAGE_ELEMENT BuildDiskList(const std::vector<RaidDisk>& disks, int x, int y, int width) {
    const int pitch = (width + theme::kGrid) / 2;
    const int row_width = pitch - theme::kGrid;
    PAGE_ELEMENT list = style::Group().At(x, y, width, kDiskListHeight);
    for (int i = 0; const RaidDisk& disk : disks) {
        list.Add(style::Card(theme::kCard)
                     .At(i % 2 * pitch, i / 2 * (kDiskRowHeight + theme::kGrid), row_width, kDiskRowHeight)
                     .Add({
                         style::Picture(image::kWizardDisk).At(8, 8, 32, 32),
                         style::Text(disk.Text).At(48, 0, row_width - 52, kDiskRowHeight).Font(theme::kFontCaption),
                     }));
        ++i;
    }
    return list;
}

bool ConfirmRaidDisks(const std::vector<RaidDisk>& disks) {
    return AskToErase(kStrRaidFirstWarning, disks) && AskToErase(kStrRaidSecondWarning, disks);
}

void ShowRaidResult(const RaidVolume& volume) {
    RunModalDialog(RaidBox().Add({
        style::Picture(image::kWizardSuccess).At(kLeft, kDialogTop + 32, 32, 32),
        style::Title(kStrRaidCongratulations).At(kMessageLeft, kDialogTop + 16, kMessageWidth, 64),
        BuildVolumeFacts(volume, kStrRaidVolumeSummary, kMessageWidth).At(kMessageLeft, kDialogTop + 104),
        InSlot(style::PrimaryButton(kStrYes, EndModalDialog), 0),
    }));
}

void ShowRaidVolumeInfo(const std::vector<UINT8>& volumes) {
    constexpr int kRowHeight = 40;
    UINT8 shown = volumes.front();
    PAGE_ELEMENT dialog = RaidBox().Add({
        style::Heading(kStrRaidDisks).At(kLeft, kDialogTop + 16, kVolumeListWidth, 28),
        style::Paragraph(kStrRaidVolumeHint).At(kLeft, kBottom - 88, kWidth, 84).Color(theme::kTextSecondary),
    });
    int y = kDialogTop + 52;
    for (const UINT8 index : volumes) {
        const RaidVolume volume = DescribeVolume(index);
        const auto is_shown = [&shown, index] { return shown == index; };
        const Action show = [&shown, index, root = dialog.Item()] {
            shown = index;
            RefreshChangedItems(*root);
        };
        dialog.Add({
            style::Block(theme::kButton).At(kLeft, y, kVolumeListWidth, kRowHeight).VisibleIf(is_shown),
            style::MenuButton(volume.Name, show).At(kLeft, y, kVolumeListWidth, kRowHeight),
            style::Block(theme::kAccent).At(kLeft, y, 3, kRowHeight).VisibleIf(is_shown),
            BuildVolumeFacts(volume, kStrRaidVolumeDetails, kDetailsWidth)
                .At(kDetailsLeft, kDialogTop + 20)
                .VisibleIf(is_shown),
        });
        y += kRowHeight + theme::kGrid;
    }
    RunModalDialog(dialog.Add(InSlot(style::PrimaryButton(kStrOk, EndModalDialog), 0)));
}
