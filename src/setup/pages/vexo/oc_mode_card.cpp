/*
 * Lets the user step through the tuning modes and shows the chosen one by name, colour, dial and
 * meters. Read copies the board's mode into state_, Step changes that copy alone, and HandOver
 * writes it back, so a choice has no effect on the board until then. Build must precede Read,
 * because Show dereferences the items that Build records. The controls call back into the card,
 * which therefore has to stay at its address in gRun.
 */
#include "setup/pages/vexo/oc_mode_card.h"

#include <algorithm>

#include "boot/processor/cpu_type.h"
#include "engine/hii_strings.h"
#include "setup/page_display.h"
#include "setup/pages/vexo/dashboard_card.h"
#include "setup/pages/vexo/image_ids.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/controls/button.h"
#include "ui/controls/cross_fade_picture.h"

namespace {

// The index in kModes is the board's mode number, so the order of the entries matters.
struct ModeLook {
    EFI_STRING_ID Name;
    UINT16 Dial;
    UINT16 Meters;
    theme::Color Color;
};

constexpr theme::Color kCustomizedColor = 0xFFF4EA34;

constexpr ModeLook kModes[] = {
    {kStrOcModePowerSaving, image::kOcDialPowerSaving, image::kOcMetersPowerSaving, theme::kGood},
    {kStrOcModeNormal, image::kOcDialNormal, image::kOcMetersNormal, theme::kText},
    {kStrOcModeOptimal, image::kOcDialOptimal, image::kOcMetersOptimal, theme::kDanger},
    {kStrOcModeCustomized, image::kOcDialCustomized, image::kOcMetersCustomized, kCustomizedColor},
};
constexpr auto kModeCount = static_cast<UINT8>(std::size(kModes));
constexpr UINT8 kPowerSavingMode = 0;
constexpr UINT8 kNormalMode = 1;

constexpr int kWidth = kRightColumnWidth;
constexpr int kPicturesTop = 92;
constexpr int kPicturesHeight = 84;
constexpr int kMetersX = 132;
constexpr int kMetersWidth = 144;
constexpr int kSelectorTop = 182;
constexpr int kSelectorHeight = 30;
constexpr int kArrowWidth = 36;

// True for the processors on which stepping passes over the power saving mode.
bool CpuLacksPowerSaving() {
    constexpr CPU_TYPE_CODE kTypes[] = {CPU_TYPE_FAMILY15_MODEL60, CPU_TYPE_FAMILY17_MODEL10, CPU_TYPE_FAMILY17_MODEL20,
                                        CPU_TYPE_FAMILY17_MODEL08};
    return std::ranges::count(kTypes, GetCpuTypeCode()) != 0;
}

class OcModeCard {
public:
    PAGE_ELEMENT Build();
    void Read();
    void HandOver() const;

private:
    PAGE_ELEMENT Selector(PAGE_ELEMENT control, bool forward);
    PAGE_ELEMENT Arrow(UINT16 icon, bool forward);
    void Step(bool forward);
    void Show(const ModeLook* outgoing = nullptr);

    OC_MODE_STATE state_;
    SETUP_ITEM* card_ = nullptr;
    SETUP_ITEM* dial_ = nullptr;
    SETUP_ITEM* meters_ = nullptr;
    SETUP_ITEM* name_ = nullptr;
};

// Makes a control step the mode. The condition is a callback on state_, so it follows a count that
// Read brings in after the card was built; with fewer than two modes the control is disabled.
PAGE_ELEMENT OcModeCard::Selector(PAGE_ELEMENT control, bool forward) {
    return control.OnActivate([this, forward] { Step(forward); }).EnabledIf([this] { return state_.Count > 1; });
}

PAGE_ELEMENT OcModeCard::Arrow(UINT16 icon, bool forward) {
    // The button has no action of its own; Selector supplies it.
    return Selector(style::Button(u"", nullptr), forward)
        .Size(kArrowWidth, kSelectorHeight)
        .Add(style::Picture(icon).At(9, 6, theme::kIconSize, theme::kIconSize));
}

PAGE_ELEMENT OcModeCard::Build() {
    constexpr int kNameX = kCardMargin + kArrowWidth + 4;
    // Spreads three labels over the height of the meters picture, at y = 92, 120 and 148.
    const auto meter = [](int row, EFI_STRING_ID label) {
        return style::Caption(label).At(kMetersX, kPicturesTop + row * kPicturesHeight / 3, kMetersWidth + 8, 18);
    };
    const auto picture = [this] { return Selector(PAGE_ELEMENT(ElementKind::kCrossFadePicture), true); };
    return DashboardCard(image::kTuningIcon, kStrVexoSystemTuning, kWidth, 228)
        .As(card_)
        .Add({
            style::Paragraph(kStrVexoTuningHint)
                .At(kCardMargin, 33, kWidth - 2 * kCardMargin, 60)
                .Font(theme::kFontSmall)
                .Color(theme::kTextSecondary),
            picture().At(kCardMargin, kPicturesTop, 108, kPicturesHeight).As(dial_),
            picture().At(kMetersX, kPicturesTop, kMetersWidth, kPicturesHeight).As(meters_),
            meter(0, kStrVexoQuiet),
            meter(1, kStrVexoPerformance),
            meter(2, kStrVexoEnergySaving),
            Arrow(image::kPreviousModeIcon, false).At(kCardMargin, kSelectorTop),
            Selector(style::Button([this] { return GetEngineString(kModes[state_.Mode].Name); }, nullptr), true)
                .At(kNameX, kSelectorTop, kWidth - 2 * kNameX, kSelectorHeight)
                .Bold()
                // The red name needs the darkest surface.
                .With({
                    {UI_ATTR_FILL_COLOR_NORMAL, theme::kBackdrop},
                    {UI_ATTR_FILL_COLOR_FOCUSED, theme::kBackdrop},
                    {UI_ATTR_FILL_COLOR_HOVER, theme::kField},
                    {UI_ATTR_FILL_COLOR_HOVER_FOCUSED, theme::kField},
                })
                .As(name_),
            Arrow(image::kNextModeIcon, true).At(kWidth - kCardMargin - kArrowWidth, kSelectorTop),
        });
}

void OcModeCard::Read() {
    const OC_MODE_STATE board = gBoardInfo.GetOcMode();
    // Keeps Mode a valid index into kModes even if the board reports more modes than the table
    // has.
    state_.Count = std::min(board.Count, kModeCount);
    // A count of 3 with mode 7 becomes mode 2. With a count of 0, Count - 1 would be no usable
    // limit, so Normal is shown instead.
    state_.Mode = state_.Count != 0 ? std::min<UINT8>(board.Mode, state_.Count - 1) : kNormalMode;
    Show();
}

void OcModeCard::HandOver() const {
    // With no modes, the Normal in state_ is just for display and must not reach the board.
    if (state_.Count != 0) {
        gBoardInfo.SetOcMode(state_.Mode);
    }
}

void OcModeCard::Step(bool forward) {
    // StepOcMode gets its copy of state_ before the exchange stores the result, so it still sees
    // the old mode.
    const UINT8 before = std::exchange(state_.Mode, StepOcMode(state_, forward, CpuLacksPowerSaving()));
    if (state_.Mode != before) {
        Show(&kModes[before]);
    }
}

void OcModeCard::Show(const ModeLook* outgoing) {
    // Without a widget the choice is kept in state_ and nothing is drawn.
    if (!card_->Widget) {
        return;
    }
    const ModeLook& look = kModes[state_.Mode];
    RefreshChangedItems(*card_);
    name_->WidgetAs<CButton>()->SetTextColor(look.Color);
    for (const auto& [item, id] : {std::pair(dial_, &ModeLook::Dial), std::pair(meters_, &ModeLook::Meters)}) {
        auto* picture = item->WidgetAs<CCrossFadePicture>();
        picture->SetImageId(look.*id);
        // Read passes no outgoing look, so the pictures switch at once; a step fades from the
        // previous mode.
        if (outgoing) {
            picture->SetOutgoingImageId(outgoing->*id);
            picture->StartTransition();
        }
    }
}

}  // namespace

PAGE_ELEMENT BuildOcModeCard() {
    return gRun.State<OcModeCard>().Build();
}

void ReadOcModeState() {
    gRun.State<OcModeCard>().Read();
}

void HandOverOcMode() {
    gRun.State<OcModeCard>().HandOver();
}

UINT8 StepOcMode(OC_MODE_STATE state, bool forward, bool skip_power_saving) {
    if (state.Count < 2) {
        return state.Mode;
    }
    // Power saving is skipped just when the full set of four modes is there. Mode 0 stays open
    // with two or three modes, and modes 1 and 2 with four, so the loop below finds an end.
    const auto can_be_chosen = [&](UINT8 mode) {
        return mode != state.Count - 1 && !(skip_power_saving && state.Count == kModeCount && mode == kPowerSavingMode);
    };
    UINT8 mode = state.Mode;
    do {
        // Adding Count - 1 steps back without going below zero. With four modes, forward from 2
        // passes 3 and lands on 0, or on 1 if power saving is skipped; back from 1 gives (1 + 3) %
        // 4 = 0. With two modes, 0 leads back to 0 and Step sees no change.
        mode = static_cast<UINT8>((mode + (forward ? 1 : state.Count - 1)) % state.Count);
    } while (!can_be_chosen(mode));
    return mode;
}
