#include "tools/wizard/raid_panes.h"

#include "boot/post/restart_markers.h"
#include "engine/exit_actions.h"
#include "platform/state_reset.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/raid_dialogs.h"
#include "tools/wizard/wizard_frame.h"

using namespace wizard;

namespace {

enum RaidStep { kEnableStep, kPortStep, kDisksStep, kFunctionStep, kLevelStep };
constexpr UINT16 kSteps[] = {kStrRaidEnableStep, kStrRaidPortStep, kStrRaidDisksStep, kStrRaidFunctionStep,
                             kStrRaidLevelStep};

enum class StorageFunction { kEasyBackup, kSuperSpeed };

// They last for the boot.
struct RaidAnswers {
    DiskBus Bus = DiskBus::kPcie;
    StorageFunction Function = StorageFunction::kEasyBackup;
    RaidLevel Level = RaidLevel::kRaid0;
} gRaidAnswers;

const StateReset kReset([] { gRaidAnswers = {}; });

struct LevelOffer {
    RaidLevel Level;
    UINT16 Name;
    UINT16 Picture;
};

// By StorageFunction. The first of each takes only two disks.
constexpr LevelOffer kLevelOffers[][2] = {
    {{RaidLevel::kRaid1, kStrRaidLevel1, image::kRaid1Blocks},
     {RaidLevel::kRaid10, kStrRaidLevel10, image::kRaid10Blocks}},
    {{RaidLevel::kRaid0, kStrRaidLevel0, image::kRaid0Blocks},
     {RaidLevel::kRaid5, kStrRaidLevel5, image::kRaid5Blocks}},
};

void ShowPortPane();
void ShowDisksPane();
void ShowFunctionPane();
void ShowLevelPane();

void AddModeWarning(PAGE_ELEMENT& pane) {
    constexpr int kNoteTop = kBottom - 96;
    pane.Add({
        style::Picture(image::kWizardWarning).At(kLeft, kNoteTop + 4, 32, 32),
        style::Text(kStrRaidNote).At(kLeft + 48, kNoteTop, kWidth - 48, 24).Bold(),
        style::Paragraph(kStrRaidModeWarning)
            .At(kLeft + 48, kNoteTop + 26, kWidth - 48, 68)
            .Color(theme::kTextSecondary),
    });
}

void WizardEnableRaid() {
    if (!GuiMessageBox(kStrRaid, kStrRaidConfirmEnable, MSGBOX_TYPE_YES_NO)) {
        return;
    }
    SaveAndLeaveSetup(true, [] { return WriteVariableAs<UINT8>(kWizardRaidMarker, kPersistentBootOnly, 1); });
}

void CreateVolume() {
    const std::vector<RaidDisk> disks = PickRaidDisks(ListFreeDisks(gRaidAnswers.Bus), gRaidAnswers.Level);
    if (!ConfirmRaidDisks(disks)) {
        return ShowLevelPane();
    }
    const RaidCreation creation = CreateRaidVolume(gRaidAnswers.Level, gRaidAnswers.Bus, disks);
    if (creation.Outcome != RaidCreation::kCreated) {
        GuiMessageBox(kStrError,
                      creation.Outcome == RaidCreation::kDisksDiffer ? kStrRaidDisksDiffer : kStrRaidNotCreated);
        return ShowDisksPane();
    }
    ShowRaidResult(DescribeVolume(creation.Volume));
    GuiMessageBox(kStrRaid, kStrRaidCompleted);
    gResetOnExit = true;
    QuitSetup();
}

void ShowEnablePane() {
    PAGE_ELEMENT pane = Pane(kSteps, kEnableStep, kStrRaidFromAhci);
    pane.Add({
        style::Picture(image::kRaidArray)
            .At(kLeft + (kWidth - kPictureSize) / 2, kTop + 32, kPictureSize, kPictureSize),
        style::Heading(kStrRaidEnableQuestion).At(kLeft, kTop + 120, kWidth, 32).Align(UI_ALIGN_CENTER),
        InSlot(style::PrimaryButton(kStrYes, WizardEnableRaid), 1),
    });
    AddModeWarning(pane);
    ShowPane(pane, Tab::kRaid);
}

void ShowPortPane() {
    constexpr int kTileHeight = 152;
    PAGE_ELEMENT pane = Pane(kSteps, kPortStep, kStrRaidPortStep);
    AddChoices(pane, kStrRaidSelectPort,
               {
                   Choice(kStrRaidPcieMode, image::kRaidPcie, gRaidAnswers.Bus, DiskBus::kPcie),
                   Choice(kStrRaidSataMode, image::kRaidSata, gRaidAnswers.Bus, DiskBus::kSata),
               },
               kTileHeight);
    AddModeWarning(pane);
    ShowPane(pane.Add(NextButton(ShowDisksPane)), Tab::kRaid);
}

void ShowDisksPane() {
    constexpr int kListTop = kTop + 128;
    const std::vector<RaidDisk> disks = ListFreeDisks(gRaidAnswers.Bus);
    const std::vector<UINT8> volumes = ListVolumes();
    const UINT16 no_disks = volumes.empty() ? kStrRaidWelcomeNoDisks : kStrRaidWelcomeOnlyVolumes;

    PAGE_ELEMENT pane = Pane(kSteps, kDisksStep, kStrRaidDisksStep);
    pane.Add({
        style::Paragraph(disks.empty() ? no_disks : UINT16{kStrRaidWelcome}).At(kLeft, kTop, kWidth, kBottom - kTop),
        BuildDiskList(disks, kLeft, kListTop, kWidth),
    });
    if (!volumes.empty()) {
        const Action show_volumes = [volumes] {
            ShowRaidVolumeInfo(volumes);
            ShowDisksPane();
        };
        pane.Add(InSlot(style::Button(kStrRaidVolumeInfo, show_volumes), 0).With({{UI_ATTR_X, kLeft}}).Width(240));
    }
    const bool enough = disks.size() >= LeastDisksOf(RaidLevel::kRaid0);
    pane.Add({BackButton(ShowPortPane), NextButton(ShowFunctionPane).EnabledIf([enough] { return enough; })});
    ShowPane(pane, Tab::kRaid);
}

void ShowFunctionPane() {
    StorageFunction& function = gRaidAnswers.Function;
    PAGE_ELEMENT pane = Pane(kSteps, kFunctionStep, kStrRaidFunction);
    AddChoices(pane, kStrRaidFunctionQuestion,
               {
                   Choice(kStrRaidEasyBackup, image::kRaidBackup, function, StorageFunction::kEasyBackup),
                   Choice(kStrRaidSuperSpeed, image::kRaidSpeed, function, StorageFunction::kSuperSpeed),
               });
    ShowPane(pane.Add({BackButton(ShowDisksPane), NextButton(ShowLevelPane)}), Tab::kRaid);
}

ChoiceTile LevelChoice(const LevelOffer& offer, bool enabled) {
    constexpr int kDiagramSize = 112;
    ChoiceTile tile = Choice(offer.Name, offer.Picture, gRaidAnswers.Level, offer.Level);
    tile.PictureSize = kDiagramSize;
    tile.Enabled = enabled;
    return tile;
}

void ShowLevelPane() {
    const auto& [small, large] = kLevelOffers[static_cast<size_t>(gRaidAnswers.Function)];
    const bool large_fits = ListFreeDisks(gRaidAnswers.Bus).size() >= LeastDisksOf(large.Level);
    if (gRaidAnswers.Level != large.Level || !large_fits) {
        gRaidAnswers.Level = small.Level;
    }
    PAGE_ELEMENT pane = Pane(kSteps, kLevelStep, kStrRaidFunction);
    AddChoices(pane, kStrRaidSelectLevel, {LevelChoice(small, true), LevelChoice(large, large_fits)});
    ShowPane(pane.Add({BackButton(ShowFunctionPane), NextButton(CreateVolume)}), Tab::kRaid);
}

}  // namespace

void ShowRaidTab() {
    IsRaidDriverPresent() ? ShowPortPane() : ShowEnablePane();
}
