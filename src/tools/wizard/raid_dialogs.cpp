#include "tools/wizard/raid_dialogs.h"

#include <map>

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "setup/page_display.h"
#include "setup/string_printf.h"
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

// The volume's facts, which go into their string, and its disks.
PAGE_ELEMENT BuildVolumeFacts(const RaidVolume& volume, std::u16string_view facts, int width, UINT16 first_string) {
    constexpr int kDisksTop = 140;
    SetStringPrintf(gEngineHiiHandle, kStrRaidVolumeFacts, u"%s", facts);
    return style::Group()
        .Size(width, kDisksTop + kDiskListHeight)
        .Add({
            style::Paragraph(kStrRaidVolumeFacts).At(0, 0, width, 92),
            style::Divider(0, 96, width),
            style::Heading(kStrRaidUsedDisks).At(0, 104, width, 28),
            BuildDiskList(volume.Disks, 0, kDisksTop, width, first_string),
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
    SetStringPrintf(gEngineHiiHandle, kStrRaidConfirmMessage, u"%s", GetEngineString(warning));
    const PAGE_ELEMENT dialog = RaidBox().Add({
        style::Picture(image::kWizardWarning).At(kLeft, kDialogTop + 24, 32, 32),
        style::Paragraph(kStrRaidConfirmMessage).At(kMessageLeft, kDialogTop + 24, kMessageWidth, 160),
        style::Divider(kLeft, kDialogTop + 192, kWidth),
        BuildDiskList(disks, kLeft, kDialogTop + 216, kWidth),
        InSlot(style::Button(kStrYes, agree), 1),
        InSlot(style::PrimaryButton(kStrCancel, EndModalDialog).As(cancel), 0),
    });
    RunModalDialog(dialog, cancel);
    return agreed;
}

}  // namespace

PAGE_ELEMENT BuildDiskList(const std::vector<RaidDisk>& disks, int x, int y, int width, UINT16 first_string) {
    const int pitch = (width + theme::kGrid) / 2;
    const int row_width = pitch - theme::kGrid;
    PAGE_ELEMENT list = style::Group().At(x, y, width, kDiskListHeight);
    for (int i = 0; const RaidDisk& disk : disks) {
        const auto string = static_cast<UINT16>(first_string + disk.Port);
        SetStringPrintf(gEngineHiiHandle, string, u"%s", disk.Text);
        list.Add(style::Card(theme::kCard)
                     .At(i % 2 * pitch, i / 2 * (kDiskRowHeight + theme::kGrid), row_width, kDiskRowHeight)
                     .Add({
                         style::Picture(image::kWizardDisk).At(8, 8, 32, 32),
                         style::Text(string).At(48, 0, row_width - 52, kDiskRowHeight).Font(theme::kFontCaption),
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
        BuildVolumeFacts(volume,
                         Format(u"Volume: %s\nRAID Level: %s\nSize: %s", volume.Name, volume.Level, volume.Size),
                         kMessageWidth, kPortDiskStrings)
            .At(kMessageLeft, kDialogTop + 104),
        InSlot(style::PrimaryButton(kStrYes, EndModalDialog), 0),
    }));
}

namespace {

constexpr UINT32 kVolumeDetailsKey = 0xD8F0;

// The volume page while it is open.
struct VolumePage {
    SETUP_ITEM* Root = nullptr;
    std::map<UINT8, RaidVolume> Volumes;
    UINT8 Shown = 0;
};
VolumePage* gVolumePage = nullptr;

// The details box is made anew for each volume: the disks' and the facts' strings are the same for every volume.
void ShowRaidVolumeDetails(UINT8 index) {
    VolumePage& page = *gVolumePage;
    const auto volume = page.Volumes.find(index);
    if (volume == page.Volumes.end()) {
        return;
    }
    page.Shown = index;
    if (SETUP_ITEM* old = FindItemByKey(*page.Root, kVolumeDetailsKey)) {
        RemoveChildItem(*old->Parent, *old);
    }
    const RaidVolume& shown = volume->second;
    AppendChildItem(*page.Root, BuildVolumeFacts(shown,
                                                 Format(u"Volume: %s\nRAID Level: %s\nSize: %s\nStatus: %s", shown.Name,
                                                        shown.Level, shown.Size, shown.Status),
                                                 kDetailsWidth, kVolumeDiskStrings)
                                    .At(kDetailsLeft, kDialogTop + 20)
                                    .Key(kVolumeDetailsKey));
}

// A list button knows its volume by its string alone: volume v's button shows string 481 + v.
void RaidVolumeButton(UINT16 string) {
    ShowRaidVolumeDetails(static_cast<UINT8>((string + 31) % 256));
    RefreshChangedItems(*gVolumePage->Root);
}

}  // namespace

void ShowRaidVolumeInfo(const std::vector<UINT8>& volumes) {
    constexpr int kRowHeight = 40;
    VolumePage page;
    const ScopedValue<VolumePage*> open(gVolumePage, &page);
    PAGE_ELEMENT dialog = RaidBox().Add({
        style::Heading(kStrRaidDisks).At(kLeft, kDialogTop + 16, kVolumeListWidth, 28),
        style::Paragraph(kStrRaidVolumeHint).At(kLeft, kBottom - 88, kWidth, 84).Color(theme::kTextSecondary),
    });
    page.Root = dialog.Item();
    int y = kDialogTop + 52;
    for (const UINT8 index : volumes) {
        const RaidVolume& volume = page.Volumes[index] = DescribeVolume(index);
        const auto string = static_cast<UINT16>(kStrRaidVolumeName0 + index);
        SetStringPrintf(gEngineHiiHandle, string, u"%s", volume.Name);
        const auto is_shown = [&page, index] { return page.Shown == index; };
        dialog.Add({
            style::Block(theme::kButton).At(kLeft, y, kVolumeListWidth, kRowHeight).VisibleIf(is_shown),
            style::MenuButton(string, [string] { RaidVolumeButton(string); })
                .At(kLeft, y, kVolumeListWidth, kRowHeight),
            style::Block(theme::kAccent).At(kLeft, y, 3, kRowHeight).VisibleIf(is_shown),
        });
        y += kRowHeight + theme::kGrid;
    }
    dialog.Add(InSlot(style::PrimaryButton(kStrOk, EndModalDialog), 0));
    ShowRaidVolumeDetails(volumes.front());
    RunModalDialog(dialog);
}
