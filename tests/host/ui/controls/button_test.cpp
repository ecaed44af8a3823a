#include <gmock/gmock.h>

#include "tests/host/ui/controls/control_scene.h"
#include "ui/controls/action_item.h"
#include "ui/controls/image_button.h"
#include "ui/controls/list_button.h"
#include "ui/controls/slider.h"
#include "ui/image_cache.h"
#include "ui/image_ids.h"

namespace {

using testing::ElementsAre;

class ButtonTest : public ControlScene {
protected:
    static constexpr UI_RECT kPlace = At(0, 0, 200, 30);

    static bool Shows(const CViewNode* node, UINT16 id) {
        return node->GetDrawBackgroundImage() &&
               node->GetBackgroundImage() == CImageCache::GetInstance().GetImage({id});
    }
};

TEST_F(ButtonTest, ReportsFocusHoverAndActivation) {
    auto* button = Add<CButton>(PageRoot(), kPlace, {{UI_ATTR_REPORT_HOVER, true}});
    owner.Adopt(button);
    Focus(button);
    MoveTo(10, 10);
    Click(20, 10);
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_FOCUSED, CONTROL_ACTION_HOVER_ENTER,
                                             CONTROL_ACTION_HOVER_LEAVE, CONTROL_ACTION_ACTIVATE));
}

TEST_F(ButtonTest, ATabFiresOnFocusAndNotOnTheClickItself) {
    auto* tab = Add<CButton>(PageRoot(), kPlace, {{UI_ATTR_ACTIVATE_ON_FOCUS, true}});
    owner.Adopt(tab);
    Focus(tab);
    Click(tab->GetNode());
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_ACTIVATE));
}

TEST_F(ButtonTest, OneThatTakesNoFocusFiresOnlyWhenAskedTo) {
    for (const bool asked : {false, true}) {
        Click(Own(Add<CButton>(PageRoot(), kPlace,
                               {{UI_ATTR_FOCUSABLE, false}, {UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE, asked}}))
                  ->GetNode());
        EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), asked ? 1 : 0);
    }
}

TEST_F(ButtonTest, EveryKindFiresOnEnterAndAClickUnlessDisabled) {
    CControl* buttons[] = {Add<CButton>(PageRoot(), At(0, 0, 90, 30)), Add<CListButton>(PageRoot(), At(100, 0, 90, 30)),
                           Add<CImageButton>(PageRoot(), At(200, 0, 20, 20), {kFocusable})};
    for (CControl* button : buttons) {
        Own(button);
        for (const CONTROL_STATE state : {CONTROL_STATE_NORMAL, CONTROL_STATE_DISABLED}) {
            button->SetState(state);
            Press(kEnter);
            Click(button->GetNode());
            EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2);
        }
    }
}

// As wide as the page, the text of a narrow list button would be centred far off the button.
TEST_F(ButtonTest, AListButtonsTextStaysWithinItWhenCentred) {
    auto* button =
        Own(ShowText(Add<CListButton>(PageRoot(), At(100, 0, 90, 30), {{UI_ATTR_TEXT_ALIGN, UI_ALIGN_CENTER}}), u"Go"));
    EXPECT_TRUE(button->GetNode()->GetBounds().Contains(button->GetTextElement().GetNode()->GetBounds()));
}

// A list button starts with a label's colours: dark grey text in every state and no background, until a page or its
// list gives its own.
TEST_F(ButtonTest, AListButtonHasALabelsColoursUntilItIsGivenItsOwn) {
    auto* button = Own(ShowText(Add<CListButton>(PageRoot(), At(100, 0, 90, 30)), u"Go"));
    const CViewNode* text = button->GetTextElement().GetNode();
    EXPECT_EQ(text->GetColor(), 0xFF404040u);
    Focus(button);
    MoveTo(110, 10);
    EXPECT_EQ(text->GetColor(), 0xFF404040u);
    EXPECT_EQ(button->GetNode()->GetBackgroundColor(), 0u);
}

TEST_F(ButtonTest, TheWidthFollowsIconAndLabelWhenTheTextChanges) {
    auto* button = Add<CButton>(PageRoot(), kPlace,
                                {{UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL},
                                 {UI_ATTR_ICON_SIZE, 18},
                                 {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings},
                                 {UI_ATTR_FIT_TO_LABEL, true}});
    const CViewNode* text = button->GetTextElement().GetNode();
    const int one_line = ShowText(button, u"Go")->GetTextElement().GetNode()->GetHeight();
    ShowText(button, u"A translation that is far longer than the label's width");
    EXPECT_EQ(text->GetHeight(), one_line);
    EXPECT_EQ(text->GetAbsoluteX(), 18 + 5);
    EXPECT_EQ(button->GetNode()->GetWidth(), 18 + text->GetWidth() + 9);
    // Neither the content's inset nor the caption's x adds to it; room that the caption keeps free at its end counts
    // as the caption's.
    auto* inset = Add<CButton>(PageRoot(), At(0, 100, 200, 30),
                               {{UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL},
                                {UI_ATTR_ICON_SIZE, 18},
                                {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings},
                                {UI_ATTR_FIT_TO_LABEL, true},
                                {UI_ATTR_CONTENT_X, 4},
                                {UI_ATTR_TEXT_X, 2}});
    inset->GetTextElement().SetWidthReduction(8);
    ShowText(inset, u"Go");
    const CViewNode* inset_text = inset->GetTextElement().GetNode();
    EXPECT_EQ(inset_text->GetWidth(), inset->GetTextElement().MeasureWidth(u"Go") + 8);
    EXPECT_EQ(inset->GetNode()->GetWidth(), 18 + inset_text->GetWidth() + 9);
    EXPECT_EQ(inset->GetContentNode()->GetWidth(), inset_text->GetWidth());

    // Without an icon, a fitted button is as wide as its caption's node; the caption's own inset widens both.
    auto* alone = Add<CButton>(PageRoot(), At(0, 150, 300, 30), {{UI_ATTR_FIT_TO_LABEL, true}, {UI_ATTR_TEXT_X, 16}});
    ShowText(alone, u"Go");
    EXPECT_EQ(alone->GetNode()->GetWidth(), alone->GetTextElement().MeasureWidth(u"Go"));
    alone->GetTextElement().SetInset(16, 0);
    ShowText(alone, u"Stop");
    EXPECT_EQ(alone->GetNode()->GetWidth(), alone->GetTextElement().MeasureWidth(u"Stop") + 2 * 16);
    EXPECT_EQ(alone->GetTextElement().GetNode()->GetWidth(), alone->GetNode()->GetWidth());

    // A button whose width is its own gives the label what the icon leaves of it, whatever the content's offset.
    auto* fixed = ShowText(Add<CButton>(PageRoot(), At(0, 50, 200, 30),
                                        {{UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL},
                                         {UI_ATTR_ICON_SIZE, 18},
                                         {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings},
                                         {UI_ATTR_CONTENT_X, 4}}),
                           u"A translation that is far longer than the label's width");
    EXPECT_EQ(fixed->GetTextElement().GetNode()->GetWidth(), 200 - 18 - 5);
}

// Both let the caption wrap; 330 also fits the label to the text's height, where 406 leaves it the button's.
TEST_F(ButtonTest, AWrappingCaptionsLabelFitsItsTextOnlyWhenAskedTo) {
    for (const UI_ATTR_ID id : {UI_ATTR_AUTO_SIZE_HEIGHT, UI_ATTR_WRAP_LABEL}) {
        auto* button = Own(ShowText(Add<CButton>(PageRoot(), At(0, 0, 120, 60), {{id, true}, {UI_ATTR_FONT_SIZE, 14}}),
                                    u"A caption of a few words"));
        const CViewNode* label = button->GetContentNode();
        const CViewNode* text = button->GetTextElement().GetNode();
        EXPECT_FALSE(text->GetAutoSize());
        EXPECT_GT(text->GetHeight(), 2 * 14) << "wrapped";
        EXPECT_EQ(label->GetHeight(), id == UI_ATTR_AUTO_SIZE_HEIGHT ? text->GetHeight() : 60) << id;
    }
}

TEST_F(ButtonTest, ALabelFollowsItsTextAndAnEmptyTextClearsIt) {
    auto* label = Own(Add<CLabel>(PageRoot(), {{UI_ATTR_WIDTH, 100},
                                               {UI_ATTR_AUTO_SIZE_HEIGHT, true},
                                               {UI_ATTR_CONTENT_Y, 4},
                                               {UI_ATTR_MAX_HEIGHT, 30},
                                               {UI_ATTR_FONT_SIZE, 18}}));
    EXPECT_EQ(ShowText(label, u"One")->GetNode()->GetHeight(), 30);
    EXPECT_EQ(ShowText(label, u"One\nTwo")->GetNode()->GetHeight(), 48);
    Click(label->GetNode());
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_LABEL_CLICK));

    // No value, or one without a text of its kind, leaves the text; an empty one takes it away.
    label->SetShownValue({});
    EXPECT_EQ(label->GetNode()->GetHeight(), 48);
    label->SetValueKind(UI_VALUE_DATE);
    label->SetShownValue(UI_VALUE::FromInteger(3));
    EXPECT_EQ(label->GetTextElement().GetText(), u"One\nTwo");
    ShowText(label, u"");
    EXPECT_EQ(label->GetNode()->GetHeight(), 0);
    EXPECT_EQ(label->GetTextElement().GetText(), u"");
}

// Before a page speaks, texts are 20 pixels at this screen's height, dark grey; a button's is centred. A row of a list
// without a font of its own has the same size.
TEST_F(ButtonTest, TextsHaveTheToolkitsSizeAndColourUntilAPageGivesItsOwn) {
    auto* label = CreateElement<CLabel>(PageRoot());
    auto* button = CreateElement<CButton>(PageRoot());
    auto* item = CreateElement<CActionItem>(PageRoot());
    for (const CTextElement* text : {&label->GetTextElement(), &button->GetTextElement(), &item->GetTextElement()}) {
        EXPECT_EQ(text->GetFontSize(), 20);
        EXPECT_EQ(text->GetNode()->GetColor(), 0xFF404040u);
    }
    for (const CCaptionedControl* captioned : std::initializer_list<const CCaptionedControl*>{button, item}) {
        EXPECT_EQ(captioned->GetTextElement().GetHorizontalAlignment(), UI_ALIGN_CENTER);
    }
    EXPECT_EQ(label->GetTextElement().GetVerticalAlignment(), UI_ALIGN_START);

    // An attribute pass that gives no colour keeps the dark grey, and a state without a colour of its own keeps it.
    for (CCaptionedControl* captioned : std::initializer_list<CCaptionedControl*>{button, item}) {
        captioned->Configure({kFocusable});
    }
    label->Configure({{UI_ATTR_FONT_SIZE, 14}});
    Focus(button);
    item->SetState(CONTROL_STATE_DISABLED);
    label->SetState(CONTROL_STATE_DISABLED);
    for (const CTextElement* text : {&label->GetTextElement(), &button->GetTextElement(), &item->GetTextElement()}) {
        EXPECT_EQ(text->GetNode()->GetColor(), 0xFF404040u);
    }

    // A given size is taken as it comes; an alignment moves the text's node as well as its lines.
    const CButton* given = ShowText(
        Add<CButton>(PageRoot(), kPlace, {{UI_ATTR_FONT_SIZE, 14}, {UI_ATTR_TEXT_ALIGN, UI_ALIGN_START}}), u"Go");
    EXPECT_EQ(given->GetTextElement().GetFontSize(), 14);
    EXPECT_EQ(given->GetTextElement().GetNode()->GetAbsoluteX(), 0);
    auto* centred = ShowText(Add<CButton>(PageRoot(), kPlace), u"Go");
    const CViewNode* centred_text = centred->GetTextElement().GetNode();
    EXPECT_EQ(centred_text->GetAbsoluteX(), (200 - centred_text->GetWidth()) / 2);
}

// A label that follows its text is as high as the text unless its least height is more: the middle alignment must move
// the text into the middle of that height, where inside a node of the text's own height it would do nothing.
TEST_F(ButtonTest, AMiddleAlignedLabelCentresItsTextInItsLeastHeight) {
    const auto text_y = [](UI_ALIGNMENT alignment) {
        auto* label = ShowText(Add<CLabel>(PageRoot(), {{UI_ATTR_WIDTH, 100},
                                                        {UI_ATTR_AUTO_SIZE_HEIGHT, true},
                                                        {UI_ATTR_MAX_HEIGHT, 40},
                                                        {UI_ATTR_FONT_SIZE, 14},
                                                        {UI_ATTR_TEXT_VERTICAL_ALIGN, alignment}}),
                               u"One");
        EXPECT_EQ(label->GetNode()->GetHeight(), 40);
        const CViewNode* text = label->GetTextElement().GetNode();
        return std::pair(text->GetY(), (40 - text->GetHeight()) / 2);
    };
    EXPECT_EQ(text_y(UI_ALIGN_START).first, 0);
    const auto [centred, middle] = text_y(UI_ALIGN_CENTER);
    EXPECT_GT(middle, 0);
    EXPECT_EQ(centred, middle);
}

TEST_F(ButtonTest, EveryLookGivesTheLabelBackTheAlphaOfTheLastAttributes) {
    CCaptionedControl* controls[] = {Add<CButton>(PageRoot(), kPlace, {kFocusable}),
                                     Add<CActionItem>(PageRoot(), At(0, 100, 200, 30), {kFocusable})};
    for (CCaptionedControl* control : controls) {
        CViewNode* label = control->GetContentNode();
        label->SetAlpha(40);
        Focus(control);
        EXPECT_EQ(label->GetAlpha(), 255);

        label->SetAlpha(120);
        control->Configure({{UI_ATTR_REPORT_HOVER, true}});
        label->SetAlpha(10);
        MoveTo(10, control->GetNode()->GetAbsoluteY() + 10);
        EXPECT_EQ(label->GetAlpha(), 120);
        MoveTo(300, 300);
    }
}

// Highlighted, that is focused in its container while the focus is elsewhere, a button leaves its label's alpha as it
// is, and an action item fades it to 100; both give it back once the focus returns.
TEST_F(ButtonTest, TheHighlightedLookAloneDoesNotGiveTheLabelItsAlphaBack) {
    auto* list = Add<CVerticalListContainer>(PageRoot(), At(0, 0, 200, 100), {{UI_ATTR_TRACK_HIGHLIGHT, true}});
    CCaptionedControl* controls[] = {Add<CButton>(list->GetContentNode(), At(0, 0, 200, 30), {kFocusable}),
                                     Add<CActionItem>(list->GetContentNode(), At(0, 40, 200, 30), {kFocusable})};
    auto* elsewhere = Add<CButton>(PageRoot(), At(0, 200, 200, 30), {kFocusable});
    for (const auto [control, highlighted_alpha] : {std::pair(controls[0], 40), std::pair(controls[1], 100)}) {
        CViewNode* label = control->GetContentNode();
        Focus(control);
        label->SetAlpha(40);
        Focus(elsewhere);
        ASSERT_TRUE(control->GetNode()->IsHighlighted());
        EXPECT_EQ(label->GetAlpha(), highlighted_alpha);
        Focus(control);
        EXPECT_EQ(label->GetAlpha(), 255);
    }
}

// On one line a caption wider than its button would be cut at both of its ends, its middle alone readable: it wraps
// inside the button instead.
TEST_F(ButtonTest, ACaptionWiderThanItsButtonWrapsInsideIt) {
    auto* button = ShowText(Add<CButton>(PageRoot(), At(0, 0, 130, 44), {{UI_ATTR_FONT_SIZE, 14}}),
                            u"Save changes and start again");
    const CViewNode* text = button->GetTextElement().GetNode();
    EXPECT_GT(button->GetTextElement().MeasureWidth(u"Save changes and start again"), 130);
    EXPECT_TRUE(button->GetNode()->GetBounds().Contains(text->GetBounds()))
        << testing::PrintToString(text->GetBounds());
}

// The washes of setup's flat buttons are the page's look: without it, the pointer and the focus bring no background.
TEST_F(ButtonTest, WithoutAPagesLookNeitherTheFocusNorThePointerBringsABackground) {
    CCaptionedControl* controls[] = {Add<CButton>(PageRoot(), kPlace, {kFocusable}),
                                     Add<CActionItem>(PageRoot(), At(0, 100, 200, 30), {kFocusable})};
    for (CCaptionedControl* control : controls) {
        Focus(control);
        EXPECT_EQ(control->GetNode()->GetBackgroundColor(), 0u);
        MoveTo(10, control->GetNode()->GetAbsoluteY() + 10);
        EXPECT_EQ(control->GetNode()->GetBackgroundColor(), 0u);
        MoveTo(300, 300);
    }
}

// Behind a normal picture the normal background is put back too: a hover colour left behind it would keep the button
// looking hovered after the pointer has gone.
TEST_F(ButtonTest, LeavingTheHoverTakesItsColourAwayFromBehindANormalPicture) {
    constexpr UINT32 kHover = 0xFF405060;
    auto* button =
        Add<CButton>(PageRoot(), kPlace, {{UI_ATTR_IMAGE_ID, image::kFanPoint}, {UI_ATTR_BACKGROUND_HOVER, kHover}});
    MoveTo(10, 10);
    EXPECT_EQ(button->GetNode()->GetBackgroundColor(), kHover);
    MoveTo(300, 300);
    EXPECT_EQ(button->GetNode()->GetBackgroundColor(), 0u);
    EXPECT_TRUE(Shows(button->GetContentNode(), image::kFanPoint));
}

// A button first drawn in a state that has no icon of its own shows the normal one, not none.
TEST_F(ButtonTest, AButtonFirstDrawnWithoutItsStatesIconShowsTheNormalOne) {
    auto* button = CreateElement<CButton>(PageRoot());
    button->SetState(CONTROL_STATE_DISABLED);
    button->Configure({{UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL}, {UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings}});
    const CViewNode* icon = *button->GetContentNode()->GetParent()->Children().begin();
    EXPECT_TRUE(Shows(icon, image::kClockSettings));
}

// The fill flag draws the control's own box, three pixels in, and does nothing more: a page that wants the theme's
// boxed button gives that look.
TEST_F(ButtonTest, TheFillFlagDrawsTheControlsOwnBoxAndNothingMore) {
    auto* button = Add<CButton>(PageRoot(), kPlace, {{UI_ATTR_DRAW_FILL, true}});
    EXPECT_FALSE(button->GetNode()->GetDrawBorder());
    EXPECT_EQ(button->GetFillColor(), 0x33FFFFFFu);
    EXPECT_EQ(Pixel(1, 15), 0xFF000000u);
    EXPECT_NE(Pixel(100, 15), 0xFF000000u);
}

// A label given a height keeps it whatever its text, and its text takes it too, so that an alignment works across it.
// One given neither a height nor a fit to its text still follows the text, or it would be 0 high and show nothing.
TEST_F(ButtonTest, ALabelGivenAHeightKeepsItAndOneGivenNoneFollowsItsText) {
    auto* given = ShowText(Add<CLabel>(PageRoot(), At(0, 0, 200, 40), {{UI_ATTR_FONT_SIZE, 14}}), u"One\nTwo\nThree");
    EXPECT_EQ(given->GetNode()->GetHeight(), 40);
    EXPECT_EQ(given->GetTextElement().GetNode()->GetHeight(), 40);

    auto* free = ShowText(Add<CLabel>(PageRoot(), {{UI_ATTR_WIDTH, 200}, {UI_ATTR_FONT_SIZE, 14}}), u"One");
    EXPECT_GT(free->GetNode()->GetHeight(), 0);
    EXPECT_EQ(free->GetNode()->GetHeight(), free->GetTextElement().GetNode()->GetHeight());
}

// The height its attributes gave is the one that each new text comes back to, whatever the label was given since.
TEST_F(ButtonTest, ALabelOfAFixedHeightTakesItBackWithItsNextText) {
    auto* label = ShowText(Add<CLabel>(PageRoot(), At(0, 0, 200, 40), {{UI_ATTR_FONT_SIZE, 14}}), u"One");
    label->GetNode()->SetHeight(60);
    ShowText(label, u"Two");
    EXPECT_EQ(label->GetNode()->GetHeight(), 40);
    EXPECT_EQ(label->GetTextElement().GetNode()->GetHeight(), 40);
    label->GetNode()->SetHeight(60);
    ShowText(label, u"");
    EXPECT_EQ(label->GetNode()->GetHeight(), 60) << "an empty text leaves the height";
}

// The least height holds the padding already: only a text taller than it has the padding added.
TEST_F(ButtonTest, ALabelPadsOnlyATextTallerThanItsLeastHeight) {
    class CPaddedLabel final : public CLabel {
    public:
        explicit CPaddedLabel(CViewNode* parent) : CLabel(parent) { SetPadding(0, 10); }
    };
    const auto label = [](UI_ATTRIBUTE least, std::u16string_view text) {
        return ShowText(
            Add<CPaddedLabel>(PageRoot(),
                              {{UI_ATTR_WIDTH, 200}, {UI_ATTR_AUTO_SIZE_HEIGHT, true}, {UI_ATTR_FONT_SIZE, 14}, least}),
            text);
    };
    const int line = label({UI_ATTR_MAX_HEIGHT, 0}, u"One")->GetTextElement().GetNode()->GetHeight();
    ASSERT_GT(line, 0);
    EXPECT_EQ(label({UI_ATTR_MAX_HEIGHT, 0}, u"One")->GetNode()->GetHeight(), line + 20);
    EXPECT_EQ(label({UI_ATTR_MAX_HEIGHT, line + 5}, u"One")->GetNode()->GetHeight(), line + 5);
    CLabel* taller = label({UI_ATTR_MAX_HEIGHT, line + 5}, u"One\nTwo\nThree");
    EXPECT_EQ(taller->GetNode()->GetHeight(), taller->GetTextElement().GetNode()->GetHeight() + 20);
}

// A label hands its text the whole width it has inside; an owner that sets the text in from the left narrows it.
TEST_F(ButtonTest, ALabelsTextTakesTheWholeContentWidthWhereverItStands) {
    auto* label = Own(Add<CLabel>(PageRoot(), At(0, 0, 200, 40)));
    CViewNode* text = label->GetTextElement().GetNode();
    text->SetX(10);
    label->GetNode()->SetWidth(300);
    EXPECT_EQ(text->GetWidth(), 300);
}

TEST_F(ButtonTest, ALabelOrAButtonReturnsToTheBackgroundItHadBeforeTheHover) {
    constexpr UINT32 kGiven = 0xFF102030;
    CControl* controls[] = {Add<CLabel>(PageRoot(), kPlace), Add<CButton>(PageRoot(), At(0, 100, 200, 30))};
    for (CControl* control : controls) {
        control->GetNode()->SetBackgroundColor(kGiven);
        control->Configure({{UI_ATTR_BACKGROUND_HOVER, 0xFF405060}});
        MoveTo(10, control->GetNode()->GetAbsoluteY() + 10);
        EXPECT_EQ(control->GetNode()->GetBackgroundColor(), 0xFF405060U);
        MoveTo(300, 300);
        EXPECT_EQ(control->GetNode()->GetBackgroundColor(), kGiven);
    }
}

// A row is as high as it was made: a long text stays on one line, its end cut, where wrapped lines would be cut at the
// top and the bottom.
TEST_F(ButtonTest, AnActionItemsLongTextStaysOnOneLine) {
    auto* item = ShowText(Add<CActionItem>(PageRoot(), kPlace, {{UI_ATTR_FONT_SIZE, 14}}), u"Fast Boot");
    const CViewNode* text = item->GetTextElement().GetNode();
    const int one_line = text->GetHeight();
    constexpr std::u16string_view kLong = u"A translation of a prompt that is far longer than the row";
    ShowText(item, kLong);
    EXPECT_GT(item->GetTextElement().MeasureWidth(kLong), 200);
    EXPECT_EQ(text->GetHeight(), one_line);
    EXPECT_EQ(item->GetTextElement().GetText(), kLong);

    // For a row, the height flag is its text's alone: the text still follows its own width.
    auto* given =
        ShowText(Add<CActionItem>(PageRoot(), At(0, 100, 200, 30), {{UI_ATTR_AUTO_SIZE_HEIGHT, true}}), u"Go");
    EXPECT_LT(given->GetTextElement().GetNode()->GetWidth(), 100);
}

TEST_F(ButtonTest, ALabelsTextLiesOnItsNormalBackgroundInEveryState) {
    constexpr UINT32 kNormal = 0xFF102030;
    constexpr UINT32 kHover = 0xFF405060;
    auto* label =
        Add<CLabel>(PageRoot(), kPlace, {{UI_ATTR_BACKGROUND_COLOR, kNormal}, {UI_ATTR_BACKGROUND_HOVER, kHover}});
    EXPECT_EQ(label->GetContentNode()->GetBackgroundColor(), kNormal);
    MoveTo(10, 10);
    EXPECT_EQ(label->GetNode()->GetBackgroundColor(), kHover);
    EXPECT_EQ(label->GetContentNode()->GetBackgroundColor(), kNormal);
    // Without a normal background of its own, the text takes none, and new attributes in the hover do not make the
    // hover's the one that leaving returns to.
    auto* plain = Add<CLabel>(PageRoot(), At(0, 100, 200, 30), {{UI_ATTR_BACKGROUND_HOVER, kHover}});
    MoveTo(10, 110);
    plain->Configure({{UI_ATTR_TEXT_ALIGN, 1}});
    EXPECT_EQ(plain->GetContentNode()->GetBackgroundColor(), 0u);
    MoveTo(300, 300);
    EXPECT_EQ(plain->GetNode()->GetBackgroundColor(), 0u);
}

TEST_F(ButtonTest, AnActionItemTellsItsZoneFromItsRow) {
    Own(Add<CActionItem>(PageRoot(), kPlace));
    Press(kEnter);
    Click(177, 10);
    Click(178, 10, POINTER_CODE_THIRD);
    EXPECT_THAT(owner.Actions(), ElementsAre());

    Click(178, 10);
    Press(SCAN_DELETE);
    Click(177, 10, POINTER_CODE_THIRD);
    Press(SCAN_F4);
    EXPECT_THAT(Activations(), ElementsAre(0, 0, 3, 3));
}

TEST_F(ButtonTest, AnActionItemsIndicatorComesWithThePointerAndADisabledRowLeavesItAsItWas) {
    auto* item = Add<CActionItem>(PageRoot(), kPlace,
                                  {{UI_ATTR_INDICATOR_IMAGE_ID, image::kActionRemove},
                                   {UI_ATTR_INDICATOR_HOT_IMAGE_ID, image::kActionRemoveHot}});
    const CViewNode* indicator = nullptr;
    for (const CViewNode* part : item->GetContentNode()->GetParent()->Children()) {
        indicator = part;
    }
    EXPECT_FALSE(indicator->GetDrawBackgroundImage());
    MoveTo(50, 10);
    EXPECT_TRUE(Shows(indicator, image::kActionRemove));
    MoveTo(190, 16);
    EXPECT_TRUE(Shows(indicator, image::kActionRemoveHot));
    item->SetState(CONTROL_STATE_DISABLED);
    EXPECT_TRUE(Shows(indicator, image::kActionRemoveHot));
}

TEST_F(ButtonTest, ASwitchOnlyAsksForTheOtherPosition) {
    auto* slider =
        Own(Show(Add<CSlider>(PageRoot(), kPlace, {kFocusable}), UI_VALUE_BOOLEAN, UI_VALUE::FromInteger(1)));
    Click(50, 10);
    Click(150, 10);
    EXPECT_TRUE(slider->IsOn());
    slider->SetShownValue(UI_VALUE::FromInteger(0));
    Click(150, 10);
    Press(kEnter);
    EXPECT_THAT(Activations(), ElementsAre(0, 1));
}

TEST_F(ButtonTest, ASwitchKeepsItsPictureInAStateThatHasOnlyOne) {
    auto* slider = Add<CSlider>(
        PageRoot(), kPlace,
        {{UI_ATTR_SWITCH_IMAGE_ID, image::kRadioSelected}, {UI_ATTR_SWITCH_DISABLED_IMAGE_ID, image::kRadio}});
    Show(slider, UI_VALUE_BOOLEAN, UI_VALUE::FromInteger(1))->SetState(CONTROL_STATE_DISABLED);
    EXPECT_TRUE(Shows(slider->GetContentNode(), image::kRadioSelected));
}

TEST_F(ButtonTest, HoveredAndFocusedASwitchTakesPackagePicturesOnlyAsAPair) {
    constexpr EFI_GUID kOffFile{0x1234, 0x5678, 0x9ABC, {1, 2, 3, 4, 5, 6, 7, 8}};
    auto* slider = Own(Show(Add<CSlider>(PageRoot(), kPlace,
                                         {kFocusable,
                                          {UI_ATTR_SWITCH_FOCUSED_IMAGE_ID, image::kRadio},
                                          {UI_ATTR_SWITCH_HOVER_FOCUSED_IMAGE_ID, image::kRadioSelected},
                                          {static_cast<UI_ATTR_ID>(UI_ATTR_SWITCH_HOVER_FOCUSED_FILE + 1), kOffFile}}),
                            UI_VALUE_BOOLEAN, UI_VALUE::FromInteger(1)));
    EXPECT_TRUE(Shows(slider->GetContentNode(), image::kRadio));
    MoveTo(10, 10);
    EXPECT_TRUE(slider->IsHovered());
    EXPECT_TRUE(Shows(slider->GetContentNode(), image::kRadio));
}

TEST_F(ButtonTest, ASelectedImageButtonWithTheFocusShowsTheRingOverTheMark) {
    auto* button = Own(Add<CImageButton>(PageRoot(), At(0, 0, 20, 20), {kFocusable}));
    button->SetSelected(true);
    EXPECT_TRUE(Shows(button->GetContentNode(), image::kCheckBoxSelected));
    EXPECT_TRUE(Shows(button->GetContentNode()->GetNextSibling(), image::kCheckBoxRing));
}

}  // namespace
