#include "tools/wizard/oc_panes.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "setup/board_info.h"
#include "setup/items/item_tree.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/setup_run.h"
#include "setup/string_printf.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/tuning.h"
#include "tools/wizard/wizard_frame.h"
#include "tools/wizard/wizard_page.h"
#include "ui/controls/busy_spinner.h"
#include "ui/image_ids.h"

namespace wizard {
namespace {

// The items' layout keys. One handler serves all buttons of the panes and tells them apart by these.
enum WIZARD_KEY : UINT32 {
    kSystemPaneKey = kFirstOcPaneKey,
    kCpuLabelKey = 0xD811,
    kDramLabelKey = 0xD812,
    kSpinnerKey = 0xD813,
    kSystemCancelKey = 0xD814,
    kSystemNextKey = 0xD815,
    kScenarioPaneKey = 0xD816,
    kDailyKey = 0xD822,
    kGamingKey = 0xD823,
    kScenarioCancelKey = 0xD824,
    kScenarioNextKey = 0xD825,
    kCoolerPaneKey = 0xD826,
    kBoxCoolerKey = 0xD835,
    kTowerCoolerKey = 0xD836,
    kWaterCoolerKey = 0xD837,
    kNotSureKey = 0xD838,
    kCoolerCancelKey = 0xD839,
    kCoolerBackKey = 0xD83A,
    kCoolerNextKey = 0xD83B,
    kEstimatePaneKey = 0xD83C,
    kEstimateCancelKey = 0xD84B,
    kEstimateBackKey = 0xD84C,
    kApplyKey = 0xD84D,
};

constexpr UINT32 kOcPaneKeys[] = {kSystemPaneKey, kScenarioPaneKey, kCoolerPaneKey, kEstimatePaneKey};

struct OC_STEP {
    UINT32 Key;
    UINT32 From;
    UINT32 To;
};

constexpr OC_STEP kOcSteps[] = {
    {kSystemNextKey, kSystemPaneKey, kScenarioPaneKey},   {kScenarioNextKey, kScenarioPaneKey, kCoolerPaneKey},
    {kCoolerBackKey, kCoolerPaneKey, kScenarioPaneKey},   {kCoolerNextKey, kCoolerPaneKey, kEstimatePaneKey},
    {kEstimateBackKey, kEstimatePaneKey, kCoolerPaneKey},
};

enum OcStep { kSystemStep, kScenarioStep, kCoolerStep, kEstimateStep };
constexpr UINT16 kSteps[] = {kStrWizardSystem, kStrWizardScenario, kStrWizardCoolingStep, kStrWizardEstimateStep};

constexpr UINT64 kAnalysisSteps = 30;
constexpr int kCardWidth = 408;
constexpr int kCardHeight = 168;
constexpr int kCardTextLeft = 128;
constexpr int kCardTextWidth = kCardWidth - kCardTextLeft - 16;

// The answers, the system's texts and the analysis last for the boot.
UINT8 gWizardScenario;  // 1 Daily Computing, 2 Gaming/Media Editing, 0 none
UINT8 gWizardCooler;    // 0 box, 1 tower, 2 water, 3 not sure
bool gWizardInfoDone;
bool gOcAnalysisDone;
// Without the board's estimate the results say so: made-up figures would promise a gain.
bool gWizardEstimated;

const StateReset kReset([] {
    gWizardScenario = 0;
    gWizardCooler = 0;
    gWizardInfoDone = false;
    gOcAnalysisDone = false;
    gWizardEstimated = false;
});

TUNING_ANSWERS WizardAnswers() {
    return {static_cast<TUNING_SCENARIO>(gWizardScenario), static_cast<TUNING_COOLER>(gWizardCooler)};
}

std::u16string ReadBoardInfo(BOARD_INFO_ID id) {
    return gBoardInfo.GetBoardInfoText(id).value_or(GetEngineString(kStrNotAvailable));
}

}  // namespace

// The labels show these strings, which are written once a boot.
void FillWizardSystemInfo() {
    if (std::exchange(gWizardInfoDone, true)) {
        return;
    }
    SetStringPrintf(gEngineHiiHandle, kStrWizardCpuFacts,
                    u"CPU\n    Freq: %s\n    Ratio: %s\n    BCLK: %s\n    Temp: %s\n",
                    ReadBoardInfo(BOARD_INFO_CPU_FREQUENCY), ReadBoardInfo(BOARD_INFO_CORE_RATIO),
                    ReadBoardInfo(BOARD_INFO_BASE_CLOCK), ReadBoardInfo(BOARD_INFO_CPU_TEMPERATURE));
    SetStringPrintf(gEngineHiiHandle, kStrWizardDramFacts, u"DRAM\n    Freq: %s\n", ReadBoardInfo(BOARD_INFO_MEMORY));
}

namespace {

void OcAnalysisFrame(UINT64 steps) {
    SETUP_ITEM* spinner = FindWizardItem(kSpinnerKey);
    if (steps != kAnalysisSteps || !spinner) {
        return;
    }
    SetItemVisible(*spinner, false);
    if (spinner->Widget) {
        spinner->WidgetAs<CBusySpinner>()->SetRunning(false);
    }
    ShowWizardItem(kCpuLabelKey, true);
    ShowWizardItem(kDramLabelKey, true);
}

}  // namespace

void StartOcAnalysis() {
    SETUP_ITEM* spinner = FindWizardItem(kSpinnerKey);
    if (gOcAnalysisDone || !spinner || !spinner->Widget) {
        return;
    }
    gOcAnalysisDone = true;
    SetItemVisible(*spinner, true);
    auto* ring = spinner->WidgetAs<CBusySpinner>();
    ring->SetTurningImageId(image::kBusyRing);
    ring->SetStepCallback(OcAnalysisFrame);
    ring->SetRunning(true);
    spinner->Node()->MarkDirty();
    ShowWizardItem(kCpuLabelKey, false);
    ShowWizardItem(kDramLabelKey, false);
}

void HideOcSteps() {
    for (const UINT32 key : kOcPaneKeys) {
        ShowWizardItem(key, false);
    }
}

namespace {

// The results of the answers, which the board works out from the cached settings as they would be.
void EstimateOcGain() {
    const std::optional<TuningGains> gains = EstimateTuning(WizardAnswers());
    gWizardEstimated = gains.has_value();
    if (gains) {
        SetStringPrintf(gEngineHiiHandle, kStrWizardCpuGain, u"%d%% up\n", gains->Cpu);
        SetStringPrintf(gEngineHiiHandle, kStrWizardDramGain, u"%d%% up\n", gains->Dram);
    }
    if (SETUP_ITEM* pane = FindWizardItem(kEstimatePaneKey)) {
        RefreshChangedItems(*pane);
    }
}

void WizardOcStep(UINT32 key) {
    const auto step = std::ranges::find(kOcSteps, key, &OC_STEP::Key);
    if (step == std::end(kOcSteps)) {
        return;
    }
    ShowWizardPane(step->To);
    ShowWizardItem(step->From, false);
    if (key == kCoolerNextKey) {
        EstimateOcGain();
    }
}

void ApplyOcTuning() {
    if (!GuiMessageBox(kStrWizardNotice, kStrWizardApplyNote, MSGBOX_TYPE_YES_NO)) {
        return GoBack();
    }
    if (ApplyTuningAnswers(WizardAnswers())) {
        SaveAndLeaveSetup(true);
    }
}

void WizardOcButton(UINT32 key) {
    switch (key) {
    case kDailyKey:
    case kGamingKey:
        gWizardScenario = static_cast<UINT8>(key - 0xD821);
        break;
    case kBoxCoolerKey:
    case kTowerCoolerKey:
    case kWaterCoolerKey:
    case kNotSureKey:
        gWizardCooler = static_cast<UINT8>(key - kBoxCoolerKey);
        break;
    case kSystemCancelKey:
    case kScenarioCancelKey:
    case kCoolerCancelKey:
    case kEstimateCancelKey:
        GoBack();
        break;
    case kApplyKey:
        ApplyOcTuning();
        break;
    default:
        WizardOcStep(key);
        break;
    }
}

PAGE_ELEMENT OcButton(PAGE_ELEMENT button, UINT32 key) {
    return button.Key(key).OnActivate([key] { WizardOcButton(key); });
}

PAGE_ELEMENT CancelButton(UINT32 key) {
    return OcButton(InSlot(style::Button(kStrCancel, {}), 0), key);
}

PAGE_ELEMENT OcBackButton(UINT32 key) {
    return OcButton(BackButton({}), key);
}

PAGE_ELEMENT OcNextButton(UINT32 key) {
    return OcButton(NextButton({}), key);
}

ChoiceTile OcChoice(UINT16 name, UINT16 picture, UINT8& answer, UINT32 key, UINT32 first_key, UINT8 first_value) {
    const auto value = static_cast<UINT8>(first_value + key - first_key);
    return {name, picture, kPictureSize, [&answer, value] { return answer == value; }, [key] { WizardOcButton(key); }};
}

// The processor's card is on the left, the memory's on the right.
PAGE_ELEMENT PartCard(UINT16 picture) {
    return style::Card(theme::kCard)
        .At(picture == image::kWizardCpu ? 0 : kWidth - kCardWidth, 0, kCardWidth, kCardHeight)
        .Add(style::Picture(picture).At(28, (kCardHeight - kPictureSize) / 2, kPictureSize, kPictureSize));
}

PAGE_ELEMENT FactsCard(UINT16 picture, UINT32 key, TextSource facts) {
    return PartCard(picture).Key(key).Add(
        style::Paragraph(std::move(facts)).At(kCardTextLeft, 40, kCardTextWidth, kCardHeight - 44));
}

PAGE_ELEMENT GainCard(UINT16 picture, UINT16 name, UINT16 gain) {
    const TextSource value = [gain] { return GetEngineString(gWizardEstimated ? gain : kStrNotAvailable); };
    return PartCard(picture).Add({
        style::Text(name).At(kCardTextLeft, 36, kCardTextWidth, 36).Color(theme::kTextSecondary),
        style::Title(value).At(kCardTextLeft, 72, kCardTextWidth, 48).Font(theme::kFontDisplay).Color(theme::kAccent),
    });
}

PAGE_ELEMENT OcPane(UINT32 key, OcStep step, UINT16 heading) {
    return Pane(key, kSteps, step, heading);
}

PAGE_ELEMENT BuildSystemPane() {
    constexpr int kSpinnerSize = 96;
    return OcPane(kSystemPaneKey, kSystemStep, kStrWizardSystem)
        .Add({
            style::Group()
                .At(kLeft, kTop + 48, kWidth, kCardHeight)
                .Add({FactsCard(image::kWizardCpu, kCpuLabelKey, kStrWizardCpuFacts),
                      FactsCard(image::kWizardMemory, kDramLabelKey, kStrWizardDramFacts)}),
            PAGE_ELEMENT(ElementKind::kBusySpinner)
                .Key(kSpinnerKey)
                .At(kLeft + (kWidth - kSpinnerSize) / 2, kTop + 84, kSpinnerSize, kSpinnerSize)
                .Hidden(),
            OcNextButton(kSystemNextKey),
            CancelButton(kSystemCancelKey),
        });
}

PAGE_ELEMENT BuildScenarioPane() {
    PAGE_ELEMENT pane = OcPane(kScenarioPaneKey, kScenarioStep, kStrWizardScenario);
    AddChoices(pane, kStrWizardSelectUsage,
               {
                   OcChoice(kStrWizardDailyComputing, image::kUsageDaily, gWizardScenario, kDailyKey, kDailyKey, 1),
                   OcChoice(kStrWizardGaming, image::kUsageGaming, gWizardScenario, kGamingKey, kDailyKey, 1),
               });
    KeyChoices(pane, {kDailyKey, kGamingKey});
    return pane.Add({OcNextButton(kScenarioNextKey), CancelButton(kScenarioCancelKey)});
}

PAGE_ELEMENT BuildCoolerPane() {
    PAGE_ELEMENT pane = OcPane(kCoolerPaneKey, kCoolerStep, kStrWizardCooling);
    const auto choice = [](UINT16 name, UINT16 picture, UINT32 key) {
        return OcChoice(name, picture, gWizardCooler, key, kBoxCoolerKey, 0);
    };
    AddChoices(pane, kStrWizardSelectCooler,
               {
                   choice(kStrWizardBoxCooler, image::kCoolerBox, kBoxCoolerKey),
                   choice(kStrWizardTowerCooler, image::kCoolerTower, kTowerCoolerKey),
                   choice(kStrWizardWaterCooler, image::kCoolerWater, kWaterCoolerKey),
                   choice(kStrWizardNotSure, image::kCoolerUnknown, kNotSureKey),
               });
    KeyChoices(pane, {kBoxCoolerKey, kTowerCoolerKey, kWaterCoolerKey, kNotSureKey});
    return pane.Add({OcBackButton(kCoolerBackKey), OcNextButton(kCoolerNextKey), CancelButton(kCoolerCancelKey)});
}

PAGE_ELEMENT BuildEstimatePane() {
    return OcPane(kEstimatePaneKey, kEstimateStep, kStrWizardEstimate)
        .Add({
            style::Group()
                .At(kLeft, kTop + 16, kWidth, kCardHeight)
                .Add({
                    GainCard(image::kWizardCpu, kStrWizardCpuPerformance, kStrWizardCpuGain),
                    GainCard(image::kWizardMemory, kStrWizardDramPerformance, kStrWizardDramGain),
                }),
            style::Picture(image::kWizardWarning).At(kLeft, kTop + 212, 32, 32),
            style::Paragraph(kStrWizardStabilityNote).At(kLeft + 48, kTop + 210, kWidth - 48, 96),
            OcBackButton(kEstimateBackKey),
            OcButton(InSlot(style::PrimaryButton(kStrWizardNext, {}), 1), kApplyKey),
            CancelButton(kEstimateCancelKey),
        });
}

}  // namespace

PAGE_ELEMENT BuildOcContainer() {
    PAGE_ELEMENT container = Layer()
                                 .Key(kOcContainerKey)
                                 .Hidden()
                                 .Add({
                                     BuildSystemPane(),
                                     BuildScenarioPane(),
                                     BuildCoolerPane(),
                                     BuildEstimatePane(),
                                 });
    return container;
}

}  // namespace wizard
