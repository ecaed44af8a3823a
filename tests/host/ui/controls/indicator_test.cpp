#include <gmock/gmock.h>

#include "platform/scope.h"
#include "tests/host/ui/controls/control_scene.h"
#include "ui/containers/tree_node_container.h"
#include "ui/controls/busy_spinner.h"
#include "ui/controls/clock.h"
#include "ui/controls/console_window.h"
#include "ui/controls/cross_fade_picture.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/image_button.h"
#include "ui/controls/labelled_picture.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/scale.h"
#include "ui/controls/separator.h"
#include "ui/controls/separator_line.h"
#include "ui/controls/slider.h"
#include "ui/image_ids.h"
#include "ui/scale.h"

namespace {

using testing::ElementsAre;

using IndicatorTest = ControlScene;

TEST_F(IndicatorTest, AProgressBarFillsItsShareAndIsClippedBeyondTheTotal) {
    auto* bar = Add<CProgressBar>(PageRoot(), At(0, 0, 202, 10));
    const auto filled = [&](UINT64 value) {
        bar->SetShownValue(UI_VALUE::FromInteger(value));
        return CountPixels(0xFFF08040, At(0, 5, 400, 1));
    };
    EXPECT_EQ(filled(50), 100);
    EXPECT_EQ(filled(UINT32_MAX), 201);
    bar->SetTotal(UINT32_MAX);
    EXPECT_EQ(filled(UINT32_MAX / 5), 40);
}

// The track is white, and a greyed bar keeps its colour unless the page gave it a disabled one.
TEST_F(IndicatorTest, AProgressBarOnAWhiteTrackGreysOnlyInAGivenColour) {
    constexpr UINT32 kGivenDisabled = 0xFF808080;
    auto* bar = Add<CProgressBar>(PageRoot(), At(0, 0, 202, 10));
    bar->SetShownValue(UI_VALUE::FromInteger(50));
    EXPECT_EQ(Pixel(150, 5), 0xFFFFFFFFu);
    bar->SetState(CONTROL_STATE_DISABLED);
    EXPECT_EQ(Pixel(50, 5), 0xFFF08040u);

    auto* greyed = Add<CProgressBar>(PageRoot(), At(0, 20, 202, 10), {{UI_ATTR_BACKGROUND_DISABLED, kGivenDisabled}});
    greyed->SetShownValue(UI_VALUE::FromInteger(50));
    greyed->SetState(CONTROL_STATE_DISABLED);
    EXPECT_EQ(Pixel(50, 25), kGivenDisabled);
}

// Under the picture, and under a labelled picture's label, lies the background colour that the page gives.
TEST_F(IndicatorTest, PicturesLayTheGivenBackgroundUnderTheirImage) {
    constexpr UINT32 kGiven = 0xFF203040;
    const UI_ATTRIBUTE background{UI_ATTR_BACKGROUND_COLOR, kGiven};
    auto* labelled = Add<CLabelledPicture>(PageRoot(), At(0, 0, 100, 50), {background});
    auto* button = Add<CImageButton>(PageRoot(), At(0, 60, 50, 50), {background});
    EXPECT_EQ(labelled->GetContentNode()->GetBackgroundColor(), kGiven);
    EXPECT_EQ(labelled->GetTextElement().GetNode()->GetBackgroundColor(), kGiven);
    EXPECT_EQ(button->GetContentNode()->GetBackgroundColor(), kGiven);
}

// The controls' own texts follow the screen's height alone; on a 5:4 screen the width's factor is the smaller one, and
// each of these would come out a pixel smaller by it.
TEST_F(IndicatorTest, OwnTextSizesFollowTheScreensHeight) {
    const ScopedValue x(gScaleX, 1.25F);
    const ScopedValue y(gScaleY, 1024.0F / 768);
    const auto sizes_under = [](const CControl& control) {
        std::vector<int> sizes;
        const auto walk = [&sizes](const auto& self, const CViewNode& node) -> void {
            for (const CViewNode* child : node.Children()) {
                CElement* element = child->GetElement();
                if (element && !element->AsControl()) {
                    sizes.push_back(static_cast<CTextElement*>(element)->GetFontSize());
                }
                self(self, *child);
            }
        };
        walk(walk, *control.GetNode());
        return sizes;
    };
    EXPECT_THAT(sizes_under(*Add<CTreeNodeContainer>(PageRoot(), At(0, 0, 180, 23))), ElementsAre(ScaleY(14)));
    EXPECT_THAT(sizes_under(*Add<CSlider>(PageRoot(), At(0, 30, 80, 30))), ElementsAre(ScaleY(14), ScaleY(14)));
    EXPECT_EQ(Add<CEditBox>(PageRoot(), At(0, 70, 200, 30))->GetTextElement().GetFontSize(), ScaleY(20));
    EXPECT_EQ(Add<CLabelledPicture>(PageRoot(), At(0, 110, 50, 28))->GetTextElement().GetFontSize(), ScaleY(9));
    EXPECT_EQ(Add<CLabelledPicture>(PageRoot(), At(0, 140, 50, 28), {{UI_ATTR_FONT_SIZE, 12}})
                  ->GetTextElement()
                  .GetFontSize(),
              ScaleY(12));
}

TEST_F(IndicatorTest, TheSpinnerCountsItsFramesDownUntilItsCallbackStopsIt) {
    auto* spinner = Add<CBusySpinner>(PageRoot(), At(0, 0, 36, 36));
    spinner->SetStyle(SPINNER_SHORT_SEQUENCE);
    spinner->SetStepCallback([spinner](UINT64 steps) {
        if (steps == 7) {
            spinner->SetStepCallback({});
            spinner->SetRunning(false);
        }
    });
    spinner->SetRunning(true);
    std::vector<UINT16> frames;
    for (int step = 0; step < 9; ++step) {
        frames.push_back(spinner->GetShownImageId());
        Animate(33ms);
    }
    EXPECT_THAT(frames, ElementsAre(1844, 1843, 1842, 1841, 1840, 1839, 1844, 1843, 1843));
    EXPECT_EQ(spinner->GetAngle(), 0) << "a spinner stopped by its callback stands upright";
}

TEST_F(IndicatorTest, TheGaugeNumbersEveryFifthTick) {
    auto* gauge = Add<CScale>(PageRoot(), At(0, 0, 200, 200), {{UI_ATTR_START_ANGLE, -135}, {UI_ATTR_END_ANGLE, 135}});
    std::vector<int> numbers;
    for (const CScale::TICK& tick : gauge->GetTicks()) {
        if (tick.Number) {
            numbers.push_back(*tick.Number);
        }
    }
    EXPECT_EQ(gauge->GetTicks().size(), 46);
    EXPECT_THAT(numbers, ElementsAre(0, 100, 200, 300, 400, 500, 600, 700, 800, 900));
    EXPECT_EQ(Show(gauge, UI_VALUE_UINT16, UI_VALUE::FromInteger(450))->GetNeedleRotation(), 90);

    gauge->Configure({{UI_ATTR_END_ANGLE, 225}});
    EXPECT_EQ(gauge->GetTicks().back().Number, std::nullopt);
}

TEST_F(IndicatorTest, APictureSlidesOrWipesInAndARestartCompletesTheLastRun) {
    auto* picture = Add<CCrossFadePicture>(PageRoot(), At(0, 0, 200, 200), {{UI_ATTR_IMAGE_ID, image::kGaugeFace}});
    const CViewNode* incoming = picture->GetNode()->GetFirstChild()->GetFirstChild();
    picture->StartTransition();
    Animate(200ms);
    EXPECT_EQ(incoming->GetX(), 100);
    EXPECT_EQ(incoming->GetNextSibling()->GetAlpha(), 128);

    picture->SetTransitionMode(TRANSITION_WIPE);
    picture->StartTransition();
    Animate(100ms);
    EXPECT_EQ(incoming->GetBounds(), At(0, 0, 50, 200));
    Animate(300ms);
    EXPECT_EQ(incoming->GetBounds(), At(0, 0, 200, 200));
}

TEST_F(IndicatorTest, SeparatorsAreTwoPixelsThickAndLinesCanFade) {
    // In the normal text colour, which every control starts with; one given as none is white.
    Add<CSeparator>(PageRoot(), At(0, 0, 300, 10));
    EXPECT_EQ(CountPixels(0xFF404040, At(0, 5, 300, 2)), 600);
    EXPECT_EQ(CountPixels(0xFF404040, At(0, 0, 400, 20)), 600);
    Add<CSeparator>(PageRoot(), At(0, 100, 300, 10), {{UI_ATTR_COLOR, 0}});
    EXPECT_EQ(CountPixels(0xFFFFFFFF, At(0, 105, 300, 2)), 600);

    CViewNode* line = CreateElement<CSeparatorLine>(PageRoot(), LINE_FADE_RIGHT)->GetNode();
    line->SetY(50);
    line->SetSize(300, 2);
    line->SetColor(0xFF0000FF);
    EXPECT_NEAR(Pixel(0, 50) & 0xFF, 0xFF, 4);
    EXPECT_NEAR(Pixel(150, 50) & 0xFF, 0x80, 4);
}

TEST_F(IndicatorTest, TheClockTurnsOverAtMidnight) {
    const EFI_TIME saturday{.Year = 2022, .Month = 12, .Day = 31, .Hour = 23, .Minute = 59, .Second = 59};
    machine.clock.SetTime(&saturday);
    auto* clock = Own(Add<CClock>(PageRoot(), At(0, 0, 170, 36)));
    const auto texts = [&] {
        std::u16string all;
        for (const CViewNode* part : clock->GetContentNode()->GetParent()->Children()) {
            CElement* element = part->GetElement();
            all += element && !element->AsControl() ? static_cast<CTextElement*>(element)->GetText() + u" " : u"";
        }
        return all;
    };
    EXPECT_EQ(texts(), u"12/31/2022 23:59 Saturday ");
    RunFor(1200ms);
    EXPECT_EQ(texts(), u"01/01/2023 00:00 Sunday ");

    Click(160, 9);
    Press(kEnter);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2);
}

// Without an owner's colours and icon the clock has the toolkit's plain look; the icon is a button of its own that
// reports only presses, and a disabled clock disables it too.
TEST_F(IndicatorTest, TheClockShowsOnlyTheLookItsOwnerGives) {
    // Whether anything is drawn where the icon goes, against the row below it.
    const auto icon_shown = [&](int top) {
        for (int y = top; y < top + 18; ++y) {
            for (int x = 152; x < 170; ++x) {
                if (Pixel(x, y) != Pixel(x, top + 30)) {
                    return true;
                }
            }
        }
        return false;
    };
    auto* plain = Add<CClock>(PageRoot(), At(0, 0, 170, 36));
    Settle();
    EXPECT_EQ(plain->GetContentNode()->GetColor(), 0xFF404040u);
    EXPECT_FALSE(icon_shown(0));

    auto* given = Own(Add<CClock>(PageRoot(), At(0, 100, 170, 36),
                                  {{UI_ATTR_COLOR, 0xFF00FF00}, {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings}}));
    given->GetNode()->OnFocusLost();
    Settle();
    EXPECT_EQ(given->GetContentNode()->GetColor(), 0xFF00FF00u);
    EXPECT_TRUE(icon_shown(100));
    MoveTo(161, 109);
    MoveTo(20, 109);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_HOVER_ENTER) + owner.Count(CONTROL_ACTION_ACTIVATE), 0);
    Click(161, 109);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 1);

    given->SetState(CONTROL_STATE_DISABLED);
    Click(161, 109);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 1);
}

TEST_F(IndicatorTest, TheClocksHoverColourAlsoHoldsWhileItHasTheFocus) {
    constexpr UINT32 kHover = 0xFF00FF00;
    auto* clock = Own(Add<CClock>(PageRoot(), At(0, 0, 170, 36), {{UI_ATTR_COLOR_HOVER, kHover}}));
    const CViewNode* date = clock->GetContentNode();
    EXPECT_NE(date->GetColor(), kHover);
    MoveTo(20, 9);
    EXPECT_TRUE(clock->IsFocused());
    EXPECT_EQ(date->GetColor(), kHover);
}

// The clock's colours follow the pointer and the focus alone: disabled, it keeps them, and its labels keep their text
// in the middle of their lines and at the start of them, the time too.
TEST_F(IndicatorTest, ADisabledClockKeepsItsColour) {
    constexpr UINT32 kNormal = 0xFF00FF00;
    auto* clock =
        Add<CClock>(PageRoot(), At(0, 0, 170, 36), {{UI_ATTR_COLOR, kNormal}, {UI_ATTR_COLOR_DISABLED, 0xFFFF0000}});
    clock->SetState(CONTROL_STATE_DISABLED);
    Settle();
    for (const CViewNode* part : clock->GetContentNode()->GetParent()->Children()) {
        CElement* element = part->GetElement();
        if (element && !element->AsControl()) {
            EXPECT_EQ(part->GetColor(), kNormal);
            EXPECT_EQ(static_cast<CTextElement*>(element)->GetVerticalAlignment(), UI_ALIGN_CENTER);
            EXPECT_EQ(static_cast<CTextElement*>(element)->GetHorizontalAlignment(), UI_ALIGN_START);
        }
    }
}

// The labels' sizes follow the screen's height, the date's by the smaller factor, and their places are scaled from the
// clock's scaled height, in the clock's own font. Only a time or a weekday that its label would cut is made smaller,
// and only a weekday that would fall below the clock is raised to its bottom.
TEST_F(IndicatorTest, TheClocksLabelsFollowTheScreensHeight) {
    struct SCREEN {
        float X;
        float Y;
    };
    // The longest of the names, and the widest digits, by which the time is sized.
    const EFI_TIME wednesday{.Year = 2022, .Month = 12, .Day = 28};
    machine.clock.SetTime(&wednesday);
    // Whether the label's size is its own, or else the largest at which its text is not cut.
    const auto fits = [](CTextElement& label, int size) {
        const int fitted = label.GetFontSize();
        const std::u16string text = label.GetText();
        const int room = label.GetNode()->GetWidth();
        if (label.MeasureWidth(text) > room || fitted > size) {
            return false;
        }
        if (fitted == size) {
            return true;
        }
        label.SetFontSize(fitted + 1);
        const bool cut = label.MeasureWidth(text) > room;
        label.SetFontSize(fitted);
        return cut;
    };
    // The date, the time and the weekday.
    const auto labels_of = [](CClock* clock) {
        std::vector<CTextElement*> labels;
        for (const CViewNode* part : clock->GetContentNode()->GetParent()->Children()) {
            CElement* element = part->GetElement();
            if (element && !element->AsControl()) {
                labels.push_back(static_cast<CTextElement*>(element));
            }
        }
        return labels;
    };
    for (const SCREEN screen :
         {SCREEN{1, 1}, SCREEN{0.625F, 0.625F}, SCREEN{1.25F, 1024.0F / 768}, SCREEN{1.875F, 1.40625F}}) {
        SCOPED_TRACE(screen.Y);
        const ScopedValue x(gScaleX, screen.X);
        const ScopedValue y(gScaleY, screen.Y);
        const int height = ScaleY(36);
        const std::vector<CTextElement*> labels = labels_of(Add<CClock>(PageRoot(), At(0, 0, ScaleX(170), height)));
        ASSERT_EQ(labels.size(), 3U);
        const CTextElement& date = *labels[0];
        CTextElement& time = *labels[1];
        CTextElement& weekday = *labels[2];
        EXPECT_EQ(weekday.GetText(), u"Wednesday");
        EXPECT_EQ(date.GetFontSize(), ScaleFont(12));
        EXPECT_FALSE(date.IsCutOff());
        EXPECT_TRUE(fits(weekday, ScaleY(12)));
        EXPECT_FALSE(time.GetFont());
        EXPECT_EQ(time.GetNode()->GetWidth(), ScaleX(82));
        EXPECT_TRUE(fits(time, ScaleY(32)));

        const int small = ScaleY(15);
        EXPECT_EQ(date.GetNode()->GetY(), ScaleY(height / 4 - small / 2 + 4));
        EXPECT_EQ(time.GetNode()->GetY(), ScaleY(height / 2 - ScaleY(36) / 2 - 2));
        EXPECT_EQ(time.GetNode()->GetX(), ScaleX(70));
        EXPECT_EQ(weekday.GetNode()->GetY(), std::min(ScaleY(height / 4 + height / 2 - small / 2), height - small));
    }

    // On a screen higher than it is wide, a name that its label does not cut keeps the size of the screen's height.
    const EFI_TIME monday{.Year = 2022, .Month = 12, .Day = 26};
    machine.clock.SetTime(&monday);
    const ScopedValue x(gScaleX, 1.25F);
    const ScopedValue y(gScaleY, 1024.0F / 768);
    const std::vector<CTextElement*> labels = labels_of(Add<CClock>(PageRoot(), At(0, 200, ScaleX(170), ScaleY(36))));
    ASSERT_EQ(labels.size(), 3U);
    EXPECT_EQ(labels[2]->GetText(), u"Monday");
    EXPECT_EQ(labels[2]->GetFontSize(), ScaleY(12));
    EXPECT_FALSE(labels[2]->IsCutOff());
}

TEST_F(IndicatorTest, TheInputPanelsWindowIsDraggedByItsTitleAndStaysOnTheScreen) {
    UI_POINT panel;
    auto* window = CreateElement<CConsoleWindow>(PageRoot(), [&](UI_POINT position) { panel = position; });
    window->SyncWithConsole(At(300, 500, 400, 150), ContentBytes(std::vector<UINT32>(400 * 150, 0x123456)));
    EXPECT_EQ(window->GetNode()->GetBounds(), At(298, 470, 404, 182));
    EXPECT_EQ(Pixel(300, 500), 0xFF123456);

    Drag({400, 550}, {450, 560});
    EXPECT_EQ(panel, (UI_POINT{300, 500}));
    Drag({400, 480}, {1000, 380});
    EXPECT_EQ(panel, (UI_POINT{622, 400}));
}

}  // namespace
