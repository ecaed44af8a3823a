#include "tools/fans/fan_page.h"

#include <memory>

#include "platform/modules/fan_tuning.h"
#include "platform/print.h"
#include "platform/services.h"
#include "setup/page_display.h"
#include "setup/pages/vexo/fan_cards.h"
#include "setup/style.h"
#include "string_ids.h"
#include "tools/choice_tile.h"
#include "tools/fans/chassis_dialog.h"
#include "tools/fans/fan_chart.h"
#include "tools/fans/fan_chip.h"
#include "tools/fans/fan_profiles.h"
#include "tools/fans/image_ids.h"
#include "ui/containers/fan_curve_container.h"
#include "ui/containers/page_container.h"
#include "ui/controls/image_button.h"
#include "ui/controls/look.h"
#include "ui/controls/slider.h"
#include "ui/image_ids.h"

namespace {

enum class FanKind { kProcessor, kChassis, kPump };

struct SORELFAN_PAGE_HEADER {
    FAN_HEADER Header;
    UINT16 Name;
    FanKind Kind;
};

// The headers of this board, by FanIndex.
constexpr std::array<SORELFAN_PAGE_HEADER, kFanHeaderCount> gSorelFanPageHeaders = {{
    {FAN_HEADER_CPU, kStrHeaderCpuFan, FanKind::kProcessor},
    {FAN_HEADER_CHA1, kStrHeaderCha1Fan, FanKind::kChassis},
    {FAN_HEADER_CHA2, kStrHeaderCha2Fan, FanKind::kChassis},
    {FAN_HEADER_CHA3, kStrHeaderCha3Fan, FanKind::kChassis},
    {FAN_HEADER_AIO_PUMP, kStrHeaderAioPump, FanKind::kPump},
}};

struct ProfileButton {
    FAN_PROFILE_MODE Mode;
    UINT16 Name;
    UINT16 Picture;
};

constexpr ProfileButton kProfileButtons[] = {
    {FAN_PROFILE_STANDARD, kStrFanStandard, image::kProfileStandard},
    {FAN_PROFILE_SILENT, kStrFanSilent, image::kProfileSilent},
    {FAN_PROFILE_TURBO, kStrFanTurbo, image::kProfileTurbo},
    {FAN_PROFILE_FULL_SPEED, kStrFanFullSpeed, image::kProfileFullSpeed},
    {FAN_PROFILE_MANUAL, kStrFanManual, image::kProfileManual},
};

constexpr int kPanelTop = 136;
constexpr int kPanelHeight = 552;
constexpr int kListLeft = 24;
constexpr int kListWidth = 232;
constexpr int kEditorLeft = 272;
constexpr int kEditorWidth = 728;
constexpr int kPadding = 16;
constexpr int kInnerLeft = kEditorLeft + kPadding;
constexpr int kInnerWidth = kEditorWidth - 2 * kPadding;
constexpr int kSmallIcon = 24;
constexpr int kActionWidth = 168;

// The chart has this margin all round, so that a point's centre can reach its edges.
constexpr int kChartMargin = 10;
constexpr int kPointSize = 2 * kChartMargin + 1;
constexpr int kChartLeft = 390;
constexpr int kChartTop = 240;
constexpr int kChartWidth = kFanChartWidth + 2 * kChartMargin;
constexpr int kChartHeight = kFanChartHeight + 2 * kChartMargin;

constexpr theme::Color kVeil = (theme::kPanel & 0x00FFFFFF) | 0x90000000;

void ShowFanPage(FAN_HEADER header, bool clamped);

PAGE_ELEMENT ButtonBar() {
    return style::Group().With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_ROW_EXIT_BOTH}});
}

void AddChartAxes(PAGE_ELEMENT& page) {
    constexpr int kLeft = kChartLeft + kChartMargin;
    constexpr int kBottom = kChartTop + kChartMargin + kFanChartHeight;
    page.Add({
        style::Picture(image::kFanChartGrid).At(kChartLeft, kChartTop, kChartWidth, kChartHeight),
        style::Caption(kStrFanDutyAxis).At(kLeft - 44, kChartTop - 24, 240, 20),
        style::Caption(kStrFanTemperatureAxis).At(kLeft, kBottom + 28, kFanChartWidth, 20).Align(UI_ALIGN_CENTER),
    });
    for (int value = 0; value <= 100; value += 20) {
        page.Add({
            style::Caption(Format(u"%d%%", value))
                .At(kLeft - 60, kBottom - kFanChartHeight * value / 100 - 10, 48, 20)
                .Align(UI_ALIGN_END),
            style::Caption(Format(u"%d°C", value))
                .At(kLeft + kFanChartWidth * value / 100 - 24, kBottom + 8, 48, 20)
                .Align(UI_ALIGN_CENTER),
        });
    }
}

// Lives as long as its item tree. Each header's editor holds that header's mode, variant and unapplied edits.
class FanPage {
public:
    explicit FanPage(FAN_HEADER header) : current_(FanIndex(header)) {}

    PAGE_ELEMENT Build();
    // Once the widgets exist. `clamped` brings each Manual curve within its header's limits.
    void LoadEditors(bool clamped);

private:
    PAGE_ELEMENT BuildHeaderList();
    PAGE_ELEMENT BuildEditor(size_t index);
    PAGE_ELEMENT BuildProfileBar();
    PAGE_ELEMENT BuildButtonBar();
    void AddSwitches(PAGE_ELEMENT& page);
    PAGE_ELEMENT Latchable(PAGE_ELEMENT control);

    const SORELFAN_PAGE_HEADER& Header() const { return gSorelFanPageHeaders[current_]; }
    CFanCurveContainer& EditorOf(size_t index) const { return *editors_[index]->WidgetAs<CFanCurveContainer>(); }
    CFanCurveContainer& Editor() const { return EditorOf(current_); }
    bool IsMode(FAN_PROFILE_MODE mode) const { return loaded_ && Editor().GetMode() == mode; }
    bool OffersFanOff() const { return loaded_ && Editor().GetRecord().FanOffSupported; }
    bool IsManualCurveModified() const;
    void SetFanEditButtonsDisabled(bool disabled) { edits_enabled_ = !disabled; }

    void OnFanHeaderButton(size_t index);
    void OnFanProfileButton(FAN_PROFILE_MODE mode);
    void OnFanVariantSlider(FAN_VARIANT variant);
    void OnFanOffSwitch();
    void OnCurveEdited();
    void OnFanApply();
    void OnFanUndo();
    void OnFanApplyAll();
    void OnOptimizeAll();

    void ApplyCurrentFanHeader();
    void LatchFanPageControls(bool latched);
    void Refresh();
    void FocusProfile();

    size_t current_;
    bool loaded_ = false;
    bool edits_enabled_ = false;  // Undo and Apply.
    SETUP_ITEM* root_ = nullptr;
    SETUP_ITEM* slider_ = nullptr;
    SETUP_ITEM* fan_off_ = nullptr;
    SETUP_ITEM* veil_ = nullptr;
    std::array<SETUP_ITEM*, kFanHeaderCount> editors_{};
    std::array<SETUP_ITEM*, std::size(kProfileButtons)> profile_buttons_{};  // By mode.
    std::vector<SETUP_ITEM*> latchable_;
};

void OnFanPageExit() {
    RefreshVexoFanChart();
    RefreshAllPages();
    GoBack();
}

PAGE_ELEMENT FanPage::Build() {
    PAGE_ELEMENT page = style::ToolPage(kStrFanControlTitle, image::kFanPageIcon).As(root_).OnEscape(OnFanPageExit);
    page.Add({
        style::Text(kStrFanControlHelp).At(kListLeft, 80, 976, 48).Color(theme::kTextSecondary),
        style::Card().At(kListLeft, kPanelTop, kListWidth, kPanelHeight),
        style::Card().At(kEditorLeft, kPanelTop, kEditorWidth, kPanelHeight),
        BuildHeaderList(),
        style::Title([this] { return TextSource(Header().Name)(); }).At(kInnerLeft, kPanelTop + kPadding, 240, 32),
        style::Divider(kInnerLeft, kPanelTop + 60, kInnerWidth),
    });
    AddChartAxes(page);
    for (size_t index = 0; index < kFanHeaderCount; ++index) {
        page.Add(BuildEditor(index));
    }
    AddSwitches(page);
    return page.Add({
        BuildProfileBar(),
        style::Block(kVeil).At(kInnerLeft, kPanelTop + 64, kInnerWidth, kPanelHeight - 72).Hidden().As(veil_),
        BuildButtonBar(),
    });
}

PAGE_ELEMENT FanPage::BuildHeaderList() {
    constexpr int kRowWidth = kListWidth - 2 * kPadding;
    constexpr int kRowHeight = 48;
    PAGE_ELEMENT list = style::Group().At(kListLeft + kPadding, kPanelTop + kPadding, kRowWidth, kPanelHeight - 32);
    list.Add({
        style::Button(kStrFanOptimizeAll, [this] { OnOptimizeAll(); }).At(0, 0, kRowWidth, 32),
        style::Divider(0, 44, kRowWidth),
    });
    for (size_t index = 0; index < kFanHeaderCount; ++index) {
        const SORELFAN_PAGE_HEADER& header = gSorelFanPageHeaders[index];
        const int y = 56 + static_cast<int>(index) * (kRowHeight + theme::kGrid);
        const auto is_current = [this, index] { return current_ == index; };
        list.Add({
            style::Block(theme::kButton).At(0, y, kRowWidth, kRowHeight).VisibleIf(is_current),
            style::MenuButton(header.Name, [this, index] { OnFanHeaderButton(index); })
                .At(0, y, kRowWidth, kRowHeight)
                .With({{UI_ATTR_TEXT_X, 52}})
                .OnFocus([this](bool gained) { LatchFanPageControls(gained); }),
            style::Block(theme::kAccent).At(0, y, 3, kRowHeight).VisibleIf(is_current),
            style::Picture(header.Kind == FanKind::kPump ? image::kPumpHeaderIcon : image::kFanHeaderIcon)
                .At(kPadding, y + (kRowHeight - kSmallIcon) / 2, kSmallIcon, kSmallIcon),
        });
    }
    return list;
}

PAGE_ELEMENT FanPage::BuildEditor(size_t index) {
    PAGE_ELEMENT editor(ElementKind::kFanCurve);
    editor.As(editors_[index])
        .At(kChartLeft, kChartTop, kChartWidth, kChartHeight)
        .With({{UI_ATTR_CURVE_OFFSET_X, kChartMargin}, {UI_ATTR_CURVE_OFFSET_Y, kChartMargin}})
        .VisibleIf([this, index] { return current_ == index; })
        .OnActivate([this] { OnCurveEdited(); });
    for (size_t point = 0; point < kFanCurvePoints; ++point) {
        editor.Add(Latchable(PAGE_ELEMENT(ElementKind::kButton)
                                 .Size(kPointSize, kPointSize)
                                 .Focusable(false)
                                 .With(kFlatButtonLook)
                                 .With(style::kNoButtonBackground)
                                 .With({
                                     {UI_ATTR_IMAGE_ID, image::kFanPoint},
                                     {UI_ATTR_FOCUSED_IMAGE_ID, image::kFanPointFocused},
                                     {UI_ATTR_HOVER_IMAGE_ID, image::kFanPointHover},
                                 })));
    }
    return editor;
}

void FanPage::AddSwitches(PAGE_ELEMENT& page) {
    constexpr int kTop = kPanelTop + 18;
    constexpr int kSliderLeft = kInnerLeft + kInnerWidth - style::kSwitchWidth;
    constexpr int kFanOffLeft = kSliderLeft - 56;
    const auto fan_off_state = [this] {
        if (!OffersFanOff()) {
            return CONTROL_STATE_HIDDEN;
        }
        return IsMode(FAN_PROFILE_MANUAL) ? CONTROL_STATE_NORMAL : CONTROL_STATE_DISABLED;
    };
    page.Add({
        style::Text(kStrFanOff).At(kFanOffLeft - 248, kTop, 240, 28).Align(UI_ALIGN_END).State(fan_off_state),
        Latchable(PAGE_ELEMENT(ElementKind::kImageButton)
                      .At(kFanOffLeft, kTop + 4, 20, 20)
                      .As(fan_off_)
                      .State(fan_off_state)
                      .OnActivate([this] { OnFanOffSwitch(); })),
        Latchable(
            style::Switch()
                .At(kSliderLeft, kTop)
                .As(slider_)
                .With({{UI_ATTR_SWITCH_LABELS, SWITCH_LABELS_PWM_DC}})
                .Value(UI_VALUE_UINT16,
                       [this] { return UI_VALUE::FromInteger(loaded_ && Editor().GetVariant() == FAN_VARIANT_PWM); })
                .OnNumber([this](UINT64 on) { OnFanVariantSlider(on ? FAN_VARIANT_PWM : FAN_VARIANT_DC); })),
    });
}

PAGE_ELEMENT FanPage::BuildProfileBar() {
    constexpr int kTileHeight = 80;
    constexpr int kTileWidth = 132;
    constexpr int kPitch = (kInnerWidth - kTileWidth) / (std::size(kProfileButtons) - 1);
    PAGE_ELEMENT bar = ButtonBar()
                           .At(kInnerLeft, kPanelTop + kPanelHeight - kPadding - kTileHeight, kInnerWidth, kTileHeight)
                           .VisibleIf([this] { return Header().Kind != FanKind::kPump; });
    int x = 0;
    for (const ProfileButton& profile : kProfileButtons) {
        const FAN_PROFILE_MODE mode = profile.Mode;
        PAGE_ELEMENT tile =
            BuildChoiceTile({profile.Name, profile.Picture, kSmallIcon, [this, mode] { return IsMode(mode); },
                             [this, mode] { OnFanProfileButton(mode); }},
                            kTileWidth, kTileHeight);
        profile_buttons_[mode] = latchable_.emplace_back(&ButtonOfTile(*tile.Item()));
        bar.Add(tile.At(std::exchange(x, x + kPitch), 0));
    }
    return bar;
}

PAGE_ELEMENT FanPage::BuildButtonBar() {
    const auto place = [](PAGE_ELEMENT button, int slot) {
        return button.At(kEditorWidth - kActionWidth - (3 - slot) * (kActionWidth + theme::kGrid), 0)
            .Width(kActionWidth);
    };
    const auto has_edits = [this] { return edits_enabled_; };
    const auto can_share = [this] { return Header().Kind == FanKind::kChassis && !IsMode(FAN_PROFILE_MANUAL); };
    return ButtonBar()
        .At(kEditorLeft, kPanelTop + kPanelHeight + 20, kEditorWidth, style::kButtonHeight)
        .Add({
            place(style::Button(kStrFanApplyAll, [this] { OnFanApplyAll(); }).VisibleIf(can_share), 0),
            place(Latchable(style::Button(kStrFanUndo, [this] { OnFanUndo(); }).EnabledIf(has_edits)), 1),
            place(Latchable(style::PrimaryButton(kStrFanApply, [this] { OnFanApply(); }).EnabledIf(has_edits)), 2),
            place(style::Button(kStrPinlistExit, OnFanPageExit), 3),
        });
}

PAGE_ELEMENT FanPage::Latchable(PAGE_ELEMENT control) {
    latchable_.push_back(control.Item());
    return control;
}

void FanPage::LoadEditors(bool clamped) {
    for (size_t index = 0; index < kFanHeaderCount; ++index) {
        CFanCurveContainer& editor = EditorOf(index);
        editor.SetRecord(clamped ? MakeEditorRecord(gFanProfiles[index]) : MakeChartRecord(gFanProfiles[index]));
        editor.SetMode(gFanProfiles[index].Mode);
        editor.RestorePoints();
    }
    loaded_ = true;
    FocusProfile();
}

// Less than half a degree or percent is no change.
bool FanPage::IsManualCurveModified() const {
    return ChartPointsToFanCurve(Editor().GetPoints()) != ChartPointsToFanCurve(Editor().GetRecord().Manual);
}

void FanPage::OnFanHeaderButton(size_t index) {
    current_ = index;
    FocusProfile();
}

void FanPage::OnFanProfileButton(FAN_PROFILE_MODE mode) {
    Editor().SetMode(mode);
    SetFanEditButtonsDisabled(mode != FAN_PROFILE_MANUAL || !Editor().IsModified() || !IsManualCurveModified());
    ApplyCurrentFanHeader();
    Refresh();
}

void FanPage::OnFanVariantSlider(FAN_VARIANT variant) {
    if (variant != Editor().GetVariant()) {
        SetFanControlGpio(Header().Header, variant == FAN_VARIANT_PWM ? FAN_CONTROL_PWM : FAN_CONTROL_DC);
        gFanProfiles[current_] = gFanProfileDefaults[current_].Records[variant];
        // A PWM fan cannot be stopped; a DC one keeps the switch as it stands.
        const bool fan_off = variant == FAN_VARIANT_DC && Editor().GetFanOff();
        Editor().SetRecord(MakeEditorRecord(gFanProfiles[current_]));
        Editor().SetFanOff(fan_off);
        Editor().RestorePoints();
        OnFanApply();
        return;
    }
    FocusProfile();
}

void FanPage::OnFanOffSwitch() {
    Editor().SetFanOff(!Editor().GetFanOff());
    SetFanEditButtonsDisabled(false);
    Refresh();
}

void FanPage::OnCurveEdited() {
    if (IsMode(FAN_PROFILE_MANUAL)) {
        SetFanEditButtonsDisabled(!IsManualCurveModified());
    }
    Refresh();
}

void FanPage::OnFanApply() {
    if (IsMode(FAN_PROFILE_MANUAL)) {
        Editor().SavePoints();
    }
    ApplyCurrentFanHeader();
    SetFanEditButtonsDisabled(true);
    FocusProfile();
}

void FanPage::OnFanUndo() {
    Editor().RestorePoints();
    SetFanEditButtonsDisabled(true);
    FocusProfile();
}

void FanPage::OnFanApplyAll() {
    // The dialog holds the page: a message on top of it would otherwise let the page go.
    const auto share_profile = [this, page = ItemRef(root_)](FAN_HEADER header) {
        const CFanCurveContainer& editor = EditorOf(FanIndex(header));
        ApplyFanProfile(header, Editor().GetMode(), {}, static_cast<FAN_VARIANT>(editor.GetVariant()),
                        editor.GetFanOff());
    };
    SetFanEditButtonsDisabled(true);
    ShowChassisDialog(Header().Header, share_profile, OpenSorelFanPage);
}

void FanPage::OnOptimizeAll() {
    InstallProtocol(gOptimizeAllSignalGuid, nullptr);
    ShowFanPage(Header().Header, true);
}

void FanPage::ApplyCurrentFanHeader() {
    CFanCurveContainer& editor = Editor();
    editor.RestorePoints();
    ApplyFanProfile(Header().Header, editor.GetMode(), ChartPointsToFanCurve(editor.GetPoints()),
                    static_cast<FAN_VARIANT>(editor.GetVariant()), editor.GetFanOff());
}

// While the keys move through the list of headers, the rest still shows the one that was chosen last, and so rests.
void FanPage::LatchFanPageControls(bool latched) {
    SetItemVisible(*veil_, latched);
    for (const SETUP_ITEM* item : latchable_) {
        if (item->Widget) {
            item->Widget->SetLatched(latched);
            item->Widget->UpdateVisualState();
            item->Node()->SetInteractive(!latched);
        }
    }
}

void FanPage::Refresh() {
    fan_off_->WidgetAs<CImageButton>()->SetSelected(Editor().GetFanOff());
    RefreshChangedItems(*root_);
}

void FanPage::FocusProfile() {
    Refresh();
    FocusItem(Header().Kind == FanKind::kPump ? *slider_ : *profile_buttons_[Editor().GetMode()]);
}

void ShowFanPage(FAN_HEADER header, bool clamped) {
    LoadFanProfiles();
    const auto fan_page = std::make_shared<FanPage>(header);
    // The root's preparation is what owns the page's state.
    ShowPage(fan_page->Build().Prepare([fan_page](CControl&) {}));
    fan_page->LoadEditors(clamped);
}

}  // namespace

void OpenSorelFanPage() {
    ShowFanPage(FAN_HEADER_CPU, false);
}
