#include "tools/wizard/wizard_frame.h"

#include "platform/print.h"
#include "setup/page_display.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/wizard_page.h"
#include "ui/containers/page_container.h"

namespace wizard {
namespace {

constexpr int kBoxLeft = 64;
constexpr int kBoxTop = 80;
constexpr int kBoxWidth = 896;
constexpr int kBoxHeight = 608;
constexpr int kStepsTop = 160;
constexpr int kStepMarkSize = 24;
constexpr int kButtonWidth = 144;
constexpr int kGap = 16;

}  // namespace

void AddSteps(PAGE_ELEMENT& pane, std::span<const UINT16> steps, size_t current) {
    const int width = kWidth / static_cast<int>(steps.size());
    for (size_t step = 0; step < steps.size(); ++step) {
        const int left = kLeft + static_cast<int>(step) * width;
        const int mark_left = left + (width - kStepMarkSize) / 2;
        const UINT16 mark = step < current    ? image::kStepDone
                            : step == current ? image::kStepCurrent
                                              : image::kStepToCome;
        pane.Add({
            style::Picture(mark).At(mark_left, kStepsTop, kStepMarkSize, kStepMarkSize),
            style::Paragraph(steps[step])
                .At(left + 4, kStepsTop + 30, width - 8, 52)
                .Font(theme::kFontCaption)
                .Color(step == current ? theme::kAccent : theme::kTextSecondary)
                .Align(UI_ALIGN_CENTER),
        });
        if (step >= current) {
            pane.Add(style::Caption(Format(u"%d", step + 1))
                         .At(mark_left, kStepsTop, kStepMarkSize, kStepMarkSize)
                         .Bold()
                         .Color(step == current ? theme::kTextOnAccent : theme::kTextSecondary)
                         .Align(UI_ALIGN_CENTER));
        }
        if (step + 1 < steps.size()) {
            pane.Add(style::Block(step < current ? theme::kAccent : theme::kTrack)
                         .At(mark_left + kStepMarkSize + 8, kStepsTop + 11, width - kStepMarkSize - 16, 2));
        }
    }
}

// The RAID tab has no button: only the restart that it asks for leads there.
namespace {

constexpr int kTabWidth = 72;
constexpr int kTabHeight = 36;
constexpr int kMarkHeight = 3;
constexpr int kTabTop = kBoxTop + 24;
constexpr int kLastTabLeft = kLeft + kWidth - kTabWidth;

PAGE_ELEMENT OcTabButton(bool on_oc) {
    return style::MenuButton(kStrWizardOcTab, [] { SelectWizardTab(kOcTabKey); })
        .Key(kOcTabKey)
        .With({{UI_ATTR_TEXT_X, 0}})
        .Align(UI_ALIGN_CENTER)
        .Font(theme::kFontHeading)
        .Bold()
        .Color(on_oc ? theme::kText : theme::kTextSecondary);
}

}  // namespace

PAGE_ELEMENT TabBar() {
    return style::Group()
        .Key(kTabBarKey)
        .At(kLastTabLeft, kTabTop, kTabWidth, kTabHeight + kMarkHeight)
        .With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_TRANSPARENT}})
        .Add({
            OcTabButton(true).At(0, 0, kTabWidth, kTabHeight),
            style::Block(theme::kAccent).At(0, kTabHeight, kTabWidth, kMarkHeight),
        });
}

void AddRaidTabBar(PAGE_ELEMENT& pane) {
    pane.Add({
        OcTabButton(false).At(kLastTabLeft - kTabWidth, kTabTop, kTabWidth, kTabHeight),
        style::Block(theme::kAccent).At(kLastTabLeft, kTabTop + kTabHeight, kTabWidth, kMarkHeight),
        style::Heading(kStrRaid).At(kLastTabLeft, kTabTop, kTabWidth, kTabHeight).Align(UI_ALIGN_CENTER),
    });
}

PAGE_ELEMENT Box(TextSource title, UINT16 icon) {
    return style::Page()
        .Overlay()
        .Background(theme::kScrim)
        .Add({
            style::Block(theme::kDivider).At(kBoxLeft - 2, kBoxTop, kBoxWidth + 4, kBoxHeight + 2),
            style::Block(theme::kPanel).At(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight),
            style::Block(theme::kDialogBand).At(kBoxLeft, kBoxTop, kBoxWidth, 63),
            style::Block(theme::kAccent).At(kBoxLeft - 2, kBoxTop, kBoxWidth + 4, 2),
            style::Picture(icon).At(kLeft, kBoxTop + 16, theme::kLargeIconSize, theme::kLargeIconSize),
            style::Title(title).At(kLeft + 48, kBoxTop + 12, 600, 40).Font(theme::kFontTitle),
            style::Divider(kLeft, kBottom + 4, kWidth),
        });
}

PAGE_ELEMENT Layer() {
    return style::Group().FullScreen().With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_TRANSPARENT}});
}

PAGE_ELEMENT Pane(UINT32 key, std::span<const UINT16> steps, size_t step, UINT16 heading) {
    PAGE_ELEMENT pane = Layer().Key(key).Hidden();
    AddSteps(pane, steps, step);
    return pane.Add({
        style::Divider(kLeft, kTop - 60, kWidth),
        style::Title(heading).At(kLeft, kTop - 44, kWidth, 36),
    });
}

void AddChoices(PAGE_ELEMENT& pane, UINT16 question, std::initializer_list<ChoiceTile> tiles, int height) {
    const int pitch = (kWidth + kGap) / static_cast<int>(tiles.size());
    pane.Add(style::Paragraph(question).At(kLeft, kTop, kWidth, 40).Color(theme::kTextSecondary));
    int x = kLeft;
    for (ChoiceTile tile : tiles) {
        tile.Choose = [choose = tile.Choose, root = pane.Item()] {
            choose();
            RefreshChangedItems(*root);
        };
        pane.Add(BuildChoiceTile(tile, pitch - kGap, height).At(x, kTop + 48));
        x += pitch;
    }
}

void KeyChoices(PAGE_ELEMENT& pane, std::initializer_list<UINT32> keys) {
    auto tile = pane.Item()->Children.end() - static_cast<ptrdiff_t>(keys.size());
    for (const UINT32 key : keys) {
        ButtonOfTile(**tile++).Key = key;
    }
}

PAGE_ELEMENT InSlot(PAGE_ELEMENT button, int slot) {
    return button.At(kLeft + kWidth - kButtonWidth - slot * (kButtonWidth + theme::kGrid), kBottom + 18)
        .Width(kButtonWidth);
}

PAGE_ELEMENT BackButton(Action action) {
    return InSlot(style::Button(kStrWizardBack, std::move(action)), 2);
}

PAGE_ELEMENT NextButton(Action action) {
    return InSlot(style::PrimaryButton(kStrWizardNext, std::move(action)), 1);
}

}  // namespace wizard
