#include "tools/wizard/oc_panes.h"

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "setup/board_info.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/tuning.h"
#include "tools/wizard/wizard_frame.h"
#include "ui/controls/busy_spinner.h"
#include "ui/image_ids.h"

using namespace wizard;

namespace {

enum OcStep { kSystemStep, kScenarioStep, kCoolerStep, kEstimateStep };
constexpr UINT16 kSteps[] = {kStrWizardSystem, kStrWizardScenario, kStrWizardCoolingStep, kStrWizardEstimateStep};

constexpr UINT64 kAnalysisSteps = 30;
constexpr int kCardWidth = 408;
constexpr int kCardHeight = 168;
constexpr int kCardTextLeft = 128;
constexpr int kCardTextWidth = kCardWidth - kCardTextLeft - 16;

struct SystemInfo {
    std::u16string Frequency, Ratio, BaseClock, Temperature, Memory;
};

// Both last for the boot. The system is analysed only once.
TUNING_ANSWERS gWizardAnswers;
std::optional<SystemInfo> gWizardSystemInfo;

const StateReset kReset([] {
    gWizardAnswers = {};
    gWizardSystemInfo.reset();
});

void ShowScenarioPane();
void ShowCoolerPane();

std::u16string ReadBoardInfo(BOARD_INFO_ID id) {
    return gBoardInfo.GetBoardInfoText(id).value_or(GetEngineString(kStrNotAvailable));
}

void FillWizardSystemInfo() {
    gWizardSystemInfo = {ReadBoardInfo(BOARD_INFO_CPU_FREQUENCY), ReadBoardInfo(BOARD_INFO_CORE_RATIO),
                         ReadBoardInfo(BOARD_INFO_BASE_CLOCK), ReadBoardInfo(BOARD_INFO_CPU_TEMPERATURE),
                         ReadBoardInfo(BOARD_INFO_MEMORY)};
}

// The processor's card is on the left, the memory's on the right.
PAGE_ELEMENT PartCard(UINT16 picture) {
    return style::Card(theme::kCard)
        .At(picture == image::kWizardCpu ? 0 : kWidth - kCardWidth, 0, kCardWidth, kCardHeight)
        .Add(style::Picture(picture).At(28, (kCardHeight - kPictureSize) / 2, kPictureSize, kPictureSize));
}

PAGE_ELEMENT FactsCard(UINT16 picture, std::u16string facts) {
    return PartCard(picture).Add(style::Paragraph(facts).At(kCardTextLeft, 40, kCardTextWidth, kCardHeight - 44));
}

PAGE_ELEMENT GainCard(UINT16 picture, UINT16 name, std::optional<UINT8> gain) {
    const TextSource value = gain ? TextSource(Format(GetEngineString(kStrWizardGain), *gain)) : kStrNotAvailable;
    return PartCard(picture).Add({
        style::Text(name).At(kCardTextLeft, 36, kCardTextWidth, 36).Color(theme::kTextSecondary),
        style::Title(value).At(kCardTextLeft, 72, kCardTextWidth, 48).Font(theme::kFontDisplay).Color(theme::kAccent),
    });
}

// Turns for a while, and then makes way for `result`.
PAGE_ELEMENT AnalysisSpinner(SETUP_ITEM* result) {
    constexpr int kSize = 96;
    PAGE_ELEMENT element(ElementKind::kBusySpinner);
    const auto on_step = [item = element.Item(), result](UINT64 steps) {
        if (steps == kAnalysisSteps) {
            item->WidgetAs<CBusySpinner>()->SetRunning(false);
            SetItemVisible(*item, false);
            SetItemVisible(*result, true);
        }
    };
    return element.At(kLeft + (kWidth - kSize) / 2, kTop + 84, kSize, kSize).Prepare([on_step](CControl& widget) {
        auto& spinner = static_cast<CBusySpinner&>(widget);
        spinner.SetTurningImageId(image::kBusyRing);
        spinner.SetStepCallback(on_step);
        spinner.SetRunning(true);
    });
}

void ApplyAndReset() {
    if (GuiMessageBox(kStrWizardNotice, kStrWizardStabilityNote, MSGBOX_TYPE_YES_NO) &&
        ApplyTuningAnswers(gWizardAnswers)) {
        SaveAndLeaveSetup(true);
    }
}

void ShowEstimatePane() {
    const std::optional<TuningGains> gains = EstimateTuning(gWizardAnswers);
    ShowPane(Pane(kSteps, kEstimateStep, kStrWizardEstimate)
                 .Add({
                     style::Group()
                         .At(kLeft, kTop + 16, kWidth, kCardHeight)
                         .Add({
                             GainCard(image::kWizardCpu, kStrWizardCpuPerformance,
                                      gains ? std::optional(gains->Cpu) : std::nullopt),
                             GainCard(image::kWizardMemory, kStrWizardDramPerformance,
                                      gains ? std::optional(gains->Dram) : std::nullopt),
                         }),
                     style::Picture(image::kWizardWarning).At(kLeft, kTop + 212, 32, 32),
                     style::Paragraph(kStrWizardStabilityNote).At(kLeft + 48, kTop + 210, kWidth - 48, 96),
                     BackButton(ShowCoolerPane),
                     NextButton(ApplyAndReset),
                 }),
             Tab::kOc);
}

void ShowCoolerPane() {
    TUNING_COOLER& cooler = gWizardAnswers.Cooler;
    PAGE_ELEMENT pane = Pane(kSteps, kCoolerStep, kStrWizardCooling);
    AddChoices(pane, kStrWizardSelectCooler,
               {
                   Choice(kStrWizardBoxCooler, image::kCoolerBox, cooler, TUNING_COOLER_BOX),
                   Choice(kStrWizardTowerCooler, image::kCoolerTower, cooler, TUNING_COOLER_TOWER),
                   Choice(kStrWizardWaterCooler, image::kCoolerWater, cooler, TUNING_COOLER_WATER),
                   Choice(kStrWizardNotSure, image::kCoolerUnknown, cooler, TUNING_COOLER_UNKNOWN),
               });
    ShowPane(pane.Add({BackButton(ShowScenarioPane), NextButton(ShowEstimatePane)}), Tab::kOc);
}

void ShowScenarioPane() {
    TUNING_SCENARIO& scenario = gWizardAnswers.Scenario;
    PAGE_ELEMENT pane = Pane(kSteps, kScenarioStep, kStrWizardScenario);
    AddChoices(pane, kStrWizardSelectUsage,
               {
                   Choice(kStrWizardDailyComputing, image::kUsageDaily, scenario, TUNING_SCENARIO_DAILY),
                   Choice(kStrWizardGaming, image::kUsageGaming, scenario, TUNING_SCENARIO_GAMING),
               });
    ShowPane(pane.Add(NextButton(ShowCoolerPane)), Tab::kOc);
}

}  // namespace

void ShowOcTab() {
    const bool analyse = !gWizardSystemInfo;
    if (analyse) {
        FillWizardSystemInfo();
    }
    const SystemInfo& info = *gWizardSystemInfo;
    PAGE_ELEMENT facts = style::Group().At(kLeft, kTop + 48, kWidth, kCardHeight);
    facts.Add({
        FactsCard(image::kWizardCpu, Format(GetEngineString(kStrWizardCpuFacts), info.Frequency, info.Ratio,
                                            info.BaseClock, info.Temperature)),
        FactsCard(image::kWizardMemory, Format(GetEngineString(kStrWizardDramFacts), info.Memory)),
    });
    PAGE_ELEMENT pane = Pane(kSteps, kSystemStep, kStrWizardSystem).Add(facts);
    if (analyse) {
        pane.Add(AnalysisSpinner(facts.Hidden().Item()));
    }
    ShowPane(pane.Add(NextButton(ShowScenarioPane)), Tab::kOc);
}
