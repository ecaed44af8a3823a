#include "tools/wizard/raid_panes.h"

#include <algorithm>

#include "boot/post/restart_markers.h"
#include "engine/exit_actions.h"
#include "engine/hii_strings.h"
#include "platform/state_reset.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/string_printf.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/raid_dialogs.h"
#include "tools/wizard/wizard_frame.h"
#include "tools/wizard/wizard_page.h"

namespace wizard {
namespace {

// The items' layout keys. One handler serves the buttons of the panes and tells them apart by these.
enum RAID_KEY : UINT32 {
    kEnablePaneKey = 0xD84F,
    kDisksPaneKey = 0xD85D,
    kDisksMessageKey = 0xD867,
    kDiskListKey = 0xD868,
    kVolumeInfoKey = 0xD86D,
    kDisksBackKey = 0xD86E,
    kDisksNextKey = 0xD86F,
    kPortsPaneKey = 0xD871,
    kPcieModeKey = 0xD87C,
    kSataModeKey = 0xD87D,
    kPortsNextKey = 0xD880,
    kFunctionPaneKey = 0xD882,
    kEasyBackupKey = 0xD88F,
    kSuperSpeedKey = 0xD890,
    kFunctionBackKey = 0xD892,
    kFunctionNextKey = 0xD893,
    kEasyBackupPaneKey = 0xD895,
    kRaid1Key = 0xD8A3,
    kRaid10Key = 0xD8A4,
    kEasyBackupBackKey = 0xD8A6,
    kEasyBackupNextKey = 0xD8A7,
    kSuperSpeedPaneKey = 0xD8A9,
    kRaid0Key = 0xD8B7,
    kRaid5Key = 0xD8B8,
    kSuperSpeedBackKey = 0xD8BA,
    kSuperSpeedNextKey = 0xD8BB,
};

constexpr UINT32 kRaidPaneKeys[] = {kEnablePaneKey,   kPortsPaneKey,      kDisksPaneKey,
                                    kFunctionPaneKey, kEasyBackupPaneKey, kSuperSpeedPaneKey};

enum RaidStep { kEnableStep, kPortStep, kDisksStep, kFunctionStep, kLevelStep };
constexpr UINT16 kSteps[] = {kStrRaidEnableStep, kStrRaidPortStep, kStrRaidDisksStep, kStrRaidFunctionStep,
                             kStrRaidLevelStep};

constexpr int kListTop = kTop + 128;

enum class StorageFunction { kEasyBackup, kSuperSpeed };

// They last for the boot.
struct RaidAnswers {
    DiskBus Bus = DiskBus::kPcie;
    StorageFunction Function = StorageFunction::kEasyBackup;
    RaidLevel Level = RaidLevel::kRaid0;
} gRaidAnswers;

// What the driver reported when the pane that shows it was last shown.
struct RaidFacts {
    std::vector<RaidDisk> Disks;
    std::vector<UINT8> Volumes;
    size_t EligibleDisks = 0;
} gRaidFacts;

const StateReset kReset([] {
    gRaidAnswers = {};
    gRaidFacts = {};
});

struct LevelOffer {
    UINT32 Key;
    RaidLevel Level;
    UINT16 Name;
    UINT16 Picture;
};

// A level pane's two offers. The first of each takes only two disks.
struct LevelPane {
    UINT32 Key;
    StorageFunction Function;
    LevelOffer Small;
    LevelOffer Large;
    UINT32 BackKey;
    UINT32 NextKey;
};

constexpr LevelPane kLevelPanes[] = {
    {kEasyBackupPaneKey,
     StorageFunction::kEasyBackup,
     {kRaid1Key, RaidLevel::kRaid1, kStrRaidLevel1, image::kRaid1Blocks},
     {kRaid10Key, RaidLevel::kRaid10, kStrRaidLevel10, image::kRaid10Blocks},
     kEasyBackupBackKey,
     kEasyBackupNextKey},
    {kSuperSpeedPaneKey,
     StorageFunction::kSuperSpeed,
     {kRaid0Key, RaidLevel::kRaid0, kStrRaidLevel0, image::kRaid0Blocks},
     {kRaid5Key, RaidLevel::kRaid5, kStrRaidLevel5, image::kRaid5Blocks},
     kSuperSpeedBackKey,
     kSuperSpeedNextKey},
};

const LevelPane& LevelPaneOf(StorageFunction function) {
    return *std::ranges::find(kLevelPanes, function, &LevelPane::Function);
}

void WizardRaidButton(UINT32 key);

PAGE_ELEMENT RaidButton(PAGE_ELEMENT button, UINT32 key) {
    return button.Key(key).OnActivate([key] { WizardRaidButton(key); });
}

PAGE_ELEMENT RaidBackButton(UINT32 key) {
    return RaidButton(BackButton({}), key);
}

PAGE_ELEMENT RaidNextButton(UINT32 key) {
    return RaidButton(NextButton({}), key);
}

// Cancel and the tab bar come last for the focus.
void AddCancelButton(PAGE_ELEMENT& pane) {
    pane.Add(InSlot(style::Button(kStrCancel, GoBack), 0));
    AddRaidTabBar(pane);
}

template <typename T>
ChoiceTile RaidChoice(UINT16 name, UINT16 picture, const T& answer, T value, UINT32 key) {
    return {name, picture, kPictureSize, [&answer, value] { return answer == value; },
            [key] { WizardRaidButton(key); }};
}

void AddModeWarning(PAGE_ELEMENT& pane, UINT16 warning) {
    constexpr int kNoteTop = kBottom - 96;
    pane.Add({
        style::Picture(image::kWizardWarning).At(kLeft, kNoteTop + 4, 32, 32),
        style::Text(kStrRaidNote).At(kLeft + 48, kNoteTop, kWidth - 48, 24).Bold(),
        style::Paragraph(warning).At(kLeft + 48, kNoteTop + 26, kWidth - 48, 68).Color(theme::kTextSecondary),
    });
}

void WizardEnableRaid() {
    if (!GuiMessageBox(kStrRaid, kStrRaidConfirmEnable, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    SaveAndLeaveSetup(true, [] { return WriteVariableAs<UINT8>(kWizardRaidMarker, kPersistentBootOnly, 1); });
}

void CreateVolume(UINT32 pressed) {
    const std::vector<RaidDisk> disks = PickRaidDisks(ListFreeDisks(gRaidAnswers.Bus), gRaidAnswers.Level);
    if (!ConfirmRaidDisks(disks)) {
        return ShowWizardPage(FindWizardItem(pressed));
    }
    const RaidCreation creation = CreateRaidVolume(gRaidAnswers.Level, gRaidAnswers.Bus, disks);
    if (creation.Outcome != RaidCreation::kCreated) {
        GuiMessageBox(kStrError,
                      creation.Outcome == RaidCreation::kDisksDiffer ? kStrRaidDisksDiffer : kStrRaidNotCreated);
        ShowWizardPage();
        return ShowRaidPane(kDisksPaneKey);
    }
    ShowRaidResult(DescribeVolume(creation.Volume));
    GuiMessageBox(kStrRaid, kStrRaidCompleted);
    gResetOnExit = true;
    QuitSetup();
}

void ShowVolumeInfo() {
    ShowRaidVolumeInfo(gRaidFacts.Volumes);
    ShowWizardPage(FindWizardItem(kVolumeInfoKey));
}

void WizardRaidButton(UINT32 key) {
    switch (key) {
    case kPcieModeKey:
    case kSataModeKey:
        gRaidAnswers.Bus = key == kPcieModeKey ? DiskBus::kPcie : DiskBus::kSata;
        break;
    case kPortsNextKey:
    case kFunctionBackKey:
        ShowRaidPane(kDisksPaneKey);
        break;
    case kDisksBackKey:
        ShowRaidPane(kPortsPaneKey);
        break;
    case kDisksNextKey:
    case kEasyBackupBackKey:
    case kSuperSpeedBackKey:
        ShowRaidPane(kFunctionPaneKey);
        break;
    case kEasyBackupKey:
    case kSuperSpeedKey:
        gRaidAnswers.Function = key == kEasyBackupKey ? StorageFunction::kEasyBackup : StorageFunction::kSuperSpeed;
        break;
    case kFunctionNextKey:
        ShowRaidPane(LevelPaneOf(gRaidAnswers.Function).Key);
        break;
    case kVolumeInfoKey:
        ShowVolumeInfo();
        break;
    case kEasyBackupNextKey:
    case kSuperSpeedNextKey:
        CreateVolume(key);
        break;
    default:
        for (const LevelPane& pane : kLevelPanes) {
            for (const LevelOffer& offer : {pane.Small, pane.Large}) {
                if (offer.Key == key) {
                    gRaidAnswers.Level = offer.Level;
                }
            }
        }
        break;
    }
}

PAGE_ELEMENT BuildEnablePane() {
    PAGE_ELEMENT pane = Pane(kEnablePaneKey, kSteps, kEnableStep, kStrRaidFromAhci);
    pane.Add({
        style::Picture(image::kRaidArray)
            .At(kLeft + (kWidth - kPictureSize) / 2, kTop + 32, kPictureSize, kPictureSize),
        style::Heading(kStrRaidEnableQuestion).At(kLeft, kTop + 120, kWidth, 32).Align(UI_ALIGN_CENTER),
        InSlot(style::PrimaryButton(kStrYes, WizardEnableRaid), 1),
    });
    AddModeWarning(pane, kStrRaidModeWarning);
    AddCancelButton(pane);
    return pane;
}

PAGE_ELEMENT BuildPortsPane() {
    constexpr int kTileHeight = 152;
    const DiskBus& bus = gRaidAnswers.Bus;
    PAGE_ELEMENT pane = Pane(kPortsPaneKey, kSteps, kPortStep, kStrRaidPortHeading);
    AddChoices(pane, kStrRaidSelectPort,
               {
                   RaidChoice(kStrRaidPcieMode, image::kRaidPcie, bus, DiskBus::kPcie, kPcieModeKey),
                   RaidChoice(kStrRaidSataMode, image::kRaidSata, bus, DiskBus::kSata, kSataModeKey),
               },
               kTileHeight);
    KeyChoices(pane, {kPcieModeKey, kSataModeKey});
    AddModeWarning(pane, kStrRaidPortNote);
    pane.Add(RaidNextButton(kPortsNextKey));
    AddCancelButton(pane);
    return pane;
}

PAGE_ELEMENT BuildDisksPane() {
    PAGE_ELEMENT pane = Pane(kDisksPaneKey, kSteps, kDisksStep, kStrRaidDisksHeading);
    pane.Add({
        style::Paragraph(kStrRaidDisksMessage).Key(kDisksMessageKey).At(kLeft, kTop, kWidth, kBottom - kTop),
        BuildDiskList({}, kLeft, kListTop, kWidth).Key(kDiskListKey),
        RaidButton(InSlot(style::Button(kStrRaidVolumeInfo, {}), 0).With({{UI_ATTR_X, kLeft}}).Width(240),
                   kVolumeInfoKey)
            .VisibleIf([] { return !gRaidFacts.Volumes.empty(); }),
        RaidBackButton(kDisksBackKey),
        RaidNextButton(kDisksNextKey).EnabledIf([] {
            return gRaidFacts.Disks.size() >= LeastDisksOf(RaidLevel::kRaid0);
        }),
    });
    AddCancelButton(pane);
    return pane;
}

PAGE_ELEMENT BuildFunctionPane() {
    const StorageFunction& function = gRaidAnswers.Function;
    PAGE_ELEMENT pane = Pane(kFunctionPaneKey, kSteps, kFunctionStep, kStrRaidFunction);
    AddChoices(
        pane, kStrRaidFunctionQuestion,
        {
            RaidChoice(kStrRaidEasyBackup, image::kRaidBackup, function, StorageFunction::kEasyBackup, kEasyBackupKey),
            RaidChoice(kStrRaidSuperSpeed, image::kRaidSpeed, function, StorageFunction::kSuperSpeed, kSuperSpeedKey),
        });
    KeyChoices(pane, {kEasyBackupKey, kSuperSpeedKey});
    pane.Add({RaidBackButton(kFunctionBackKey), RaidNextButton(kFunctionNextKey)});
    AddCancelButton(pane);
    return pane;
}

ChoiceTile LevelChoice(const LevelOffer& offer) {
    constexpr int kDiagramSize = 112;
    ChoiceTile tile = RaidChoice(offer.Name, offer.Picture, gRaidAnswers.Level, offer.Level, offer.Key);
    tile.PictureSize = kDiagramSize;
    return tile;
}

PAGE_ELEMENT BuildLevelPane(const LevelPane& level) {
    PAGE_ELEMENT pane = Pane(level.Key, kSteps, kLevelStep, kStrRaidLevelHeading);
    ChoiceTile large = LevelChoice(level.Large);
    large.IsEnabled = [least = LeastDisksOf(level.Large.Level)] { return gRaidFacts.EligibleDisks >= least; };
    AddChoices(pane, kStrRaidSelectLevel, {LevelChoice(level.Small), large});
    KeyChoices(pane, {level.Small.Key, level.Large.Key});
    pane.Add({RaidBackButton(level.BackKey), RaidNextButton(level.NextKey)});
    AddCancelButton(pane);
    return pane;
}

// Lists the disks anew: a disk may have been added to a volume since.
void BuildRaidDiskList(SETUP_ITEM& pane) {
    if (SETUP_ITEM* old = FindItemByKey(pane, kDiskListKey)) {
        RemoveChildItem(*old->Parent, *old);
    }
    gRaidFacts.Disks = ListFreeDisks(gRaidAnswers.Bus);
    AppendChildItem(pane, BuildDiskList(gRaidFacts.Disks, kLeft, kListTop, kWidth).Key(kDiskListKey));
    const UINT16 no_disks = gRaidFacts.Volumes.empty() ? kStrRaidWelcomeNoDisks : kStrRaidWelcomeOnlyVolumes;
    SetStringPrintf(gEngineHiiHandle, kStrRaidDisksMessage, u"%s",
                    GetEngineString(gRaidFacts.Disks.empty() ? no_disks : UINT16{kStrRaidWelcome}));
}

}  // namespace

PAGE_ELEMENT BuildRaidContainer() {
    PAGE_ELEMENT container = Layer()
                                 .Key(kRaidContainerKey)
                                 .Hidden()
                                 .Add({
                                     BuildEnablePane(),
                                     BuildPortsPane(),
                                     BuildDisksPane(),
                                     BuildFunctionPane(),
                                     BuildLevelPane(kLevelPanes[0]),
                                     BuildLevelPane(kLevelPanes[1]),
                                 });
    return container;
}

UINT32 FirstRaidPane() {
    return IsRaidDriverPresent() ? kPortsPaneKey : kEnablePaneKey;
}

void ShowRaidPane(UINT32 key) {
    for (const UINT32 pane : kRaidPaneKeys) {
        ShowWizardItem(pane, false);
    }
    SETUP_ITEM* pane = FindWizardItem(key);
    if (!pane) {
        return;
    }
    if (key == kDisksPaneKey) {
        gRaidFacts.Volumes = ListVolumes();
        BuildRaidDiskList(*pane);
    }
    if (const auto level = std::ranges::find(kLevelPanes, key, &LevelPane::Key); level != std::end(kLevelPanes)) {
        gRaidFacts.EligibleDisks = ListFreeDisks(gRaidAnswers.Bus).size();
        // Next goes on with a level that the pane offers and the disks allow, whatever was chosen before.
        const bool large_fits = gRaidFacts.EligibleDisks >= LeastDisksOf(level->Large.Level);
        if (gRaidAnswers.Level != level->Large.Level || !large_fits) {
            gRaidAnswers.Level = level->Small.Level;
        }
    }
    ShowWizardItem(key, true);
    RefreshChangedItems(*pane);
    ShowWizardPane(key);
}

}  // namespace wizard
