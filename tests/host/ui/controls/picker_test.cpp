#include <gmock/gmock.h>

#include "tests/host/ui/controls/control_scene.h"
#include "ui/controls/date_picker.h"
#include "ui/controls/time_picker.h"

namespace {

using testing::ElementsAre;

class PickerTest : public ControlScene {
protected:
    // What a page gives a picker whose parts are to stand in three columns of 240 pixels.
    static constexpr UI_ATTRIBUTE kThreeColumns[] = {
        {UI_ATTR_FIELD_WIDTH, 48},
        {UI_ATTR_FIELD_HEIGHT, 28},
        {UI_ATTR_LAYOUT_SPACING_X, 24},
        {UI_ATTR_AUTO_SIZE_HEIGHT, true},
    };

    template <typename T = CDatePicker>
    void Open(const EFI_TIME& time, UI_VALUE_KIND kind = UI_VALUE_DATE) {
        auto* control = Add<T>(PageRoot(), At(0, 0, 240, 28), {kFocusable});
        control->ApplyAttributes(kThreeColumns);
        picker = Own(Show(control, kind, UI_VALUE::FromTime(time)));
        Press(kEnter);
    }

    UI_RECT BoundsOf(const CViewNode* node) const {
        return UI_RECT::FromSize(node->GetAbsoluteX(), node->GetAbsoluteY(), node->GetWidth(), node->GetHeight());
    }

    // One letter for each arrow key.
    std::u16string StepAndSet(std::string_view arrows) {
        for (const char arrow : arrows) {
            Press(arrow == 'U' ? SCAN_UP : arrow == 'D' ? SCAN_DOWN : arrow == 'L' ? SCAN_LEFT : SCAN_RIGHT);
        }
        Press(kEnter);
        const std::u16string set =
            ValueToText(owner.LastValue(CONTROL_ACTION_ACTIVATE), picker->GetValueKind()).value_or(u"");
        // The closed line shows the value that Set left, not the one it replaced.
        EXPECT_EQ(picker->GetValueLabel().GetText(), set);
        return set;
    }

    CPicker* picker = nullptr;
};

TEST_F(PickerTest, FieldsWrapAndTheDayStaysInsideItsMonth) {
    const struct {
        UINT16 year;
        UINT8 month;
        UINT8 day;
        std::string_view arrows;
        std::u16string_view result;
    } cases[] = {
        {2000, 2, 28, "U", u"02/29/2000"},  {2000, 2, 28, "UU", u"02/01/2000"}, {2100, 2, 28, "U", u"02/01/2100"},
        {2023, 2, 1, "D", u"02/28/2023"},   {2023, 1, 31, "RU", u"02/28/2023"}, {2024, 2, 29, "LU", u"02/28/2025"},
        {2100, 5, 5, "RRU", u"05/05/1990"}, {1970, 5, 5, "LD", u"05/05/1969"},
    };
    for (const auto& test : cases) {
        Open({.Year = test.year, .Month = test.month, .Day = test.day});
        EXPECT_EQ(StepAndSet(test.arrows), test.result);
    }
    Open<CTimePicker>({.Hour = 23}, UI_VALUE_TIME);
    EXPECT_EQ(StepAndSet("URD"), u"00:59:00");
}

TEST_F(PickerTest, SetReportsTheValueAndThenTheClosing) {
    Open({.Year = 2000, .Month = 2, .Day = 28});
    const int open_height = picker->GetNode()->GetHeight();
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_TIMER).IsInteger(PICKER_OPENED));
    Press(kEnter);
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_TIMER, CONTROL_ACTION_ACTIVATE, CONTROL_ACTION_TIMER));
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_TIMER).IsInteger(PICKER_CLOSED));
    EXPECT_EQ(Focused(), picker->GetNode());
    EXPECT_EQ(picker->GetNode()->GetHeight(), picker->GetValueLabel().GetNode()->GetHeight());
    for (size_t field = 0; field < 3; ++field) {
        EXPECT_FALSE(picker->GetField(field).GetNode()->IsVisible()) << "closed";
    }
    Press(kEnter);
    for (size_t field = 0; field < 3; ++field) {
        EXPECT_TRUE(picker->GetField(field).GetNode()->IsVisible()) << "open again";
    }
    EXPECT_EQ(picker->GetNode()->GetHeight(), open_height);

    // Leaving without a value to set, the row goes back to its closed height too.
    Press(SCAN_ESC);
    EXPECT_EQ(picker->GetNode()->GetHeight(), picker->GetValueLabel().GetNode()->GetHeight());
}

// The closed line is as high as its text, whatever the row gave; a value without a text leaves it empty and flat.
TEST_F(PickerTest, TheClosedLineTakesTheHeightOfItsText) {
    picker = Own(Show(Add<CTimePicker>(PageRoot(), At(0, 0, 200, 40), {kFocusable, {UI_ATTR_FONT_SIZE, 14}}),
                      UI_VALUE_TIME, UI_VALUE::FromTime({.Hour = 7, .Minute = 5})));
    const CTextElement& label = picker->GetValueLabel();
    EXPECT_EQ(label.GetText(), u"07:05:00");
    EXPECT_EQ(label.GetFontSize(), 14);
    EXPECT_EQ(picker->GetField(0).GetFontSize(), 20);
    EXPECT_GT(label.GetNode()->GetHeight(), 14);
    EXPECT_LT(label.GetNode()->GetHeight(), 40);
    EXPECT_EQ(picker->GetNode()->GetHeight(), label.GetNode()->GetHeight());

    picker->SetShownValue(UI_VALUE());
    EXPECT_EQ(label.GetText(), u"");
    EXPECT_EQ(picker->GetNode()->GetHeight(), 0);
    // Without a time there are no parts to edit.
    CFocusManager::GetInstance().SetFocus(picker->GetNode());
    Press(kEnter);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_EQ(owner.Count(CONTROL_ACTION_TIMER), 0);
}

TEST_F(PickerTest, AGreyedPickerKeepsItsPopUpShutWhileItHoldsTheFocus) {
    picker = Own(Show(Add<CDatePicker>(PageRoot(), At(0, 0, 200, 28), {kFocusable}), UI_VALUE_DATE,
                      UI_VALUE::FromTime({.Year = 2000, .Month = 2, .Day = 28})));
    picker->SetState(CONTROL_STATE_DISABLED);
    picker->RegisterFocusable();
    Press(kEnter);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_EQ(owner.Count(CONTROL_ACTION_TIMER), 0);

    picker->SetState(CONTROL_STATE_NORMAL);
    picker->RegisterFocusable();
    Press(kEnter);
    EXPECT_TRUE(picker->IsOpen());
}

TEST_F(PickerTest, OnlyEnterOpensAndTheFieldsShowTheParts) {
    picker = Own(Show(Add<CDatePicker>(PageRoot(), At(0, 0, 200, 28), {kFocusable}), UI_VALUE_DATE,
                      UI_VALUE::FromTime({.Year = 2000, .Month = 2, .Day = 5})));
    CFocusManager::GetInstance().FocusFirst();
    Click(picker->GetNode());
    EXPECT_FALSE(picker->IsOpen());
    Press(SCAN_ESC);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_TIMER), 0);
    Press(kEnter);
    ASSERT_TRUE(picker->IsOpen());
    EXPECT_EQ(picker->GetField(0).GetText(), u" 05 ");
    EXPECT_EQ(picker->GetField(1).GetText(), u" 02 ");
    EXPECT_EQ(picker->GetField(2).GetText(), u"2000");
}

TEST_F(PickerTest, ArrowsOnSetOrCancelGoToTheOtherAndOtherKeysAreNotTaken) {
    Open({.Year = 2000, .Month = 2, .Day = 5});
    CButton* set = picker->GetButtons(CPicker::GROUP_SET)[0];
    CButton* cancel = picker->GetButtons(CPicker::GROUP_CANCEL)[0];
    for (CButton* button : {set, cancel}) {
        button->SetFocusable(true);
        button->RegisterFocusable();
    }
    CFocusManager::GetInstance().SetFocus(set->GetNode());
    // As the picker is offered them while one of the two has the focus.
    for (const SETUP_ACTION action : {SETUP_ACTION_LEFT, SETUP_ACTION_DOWN, SETUP_ACTION_RIGHT, SETUP_ACTION_UP}) {
        const CViewNode* before = Focused();
        EXPECT_TRUE(picker->GetNode()->OnKey(action));
        EXPECT_EQ(Focused(), before == set->GetNode() ? cancel->GetNode() : set->GetNode()) << action;
    }
    CFocusManager::GetInstance().SetFocus(picker->GetField(1).GetNode());
    for (const Key key : {Key(u'x'), Key(SCAN_F9), Key(u'+')}) {
        Press(key);
        EXPECT_TRUE(picker->IsOpen());
    }
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 0);
    EXPECT_EQ(picker->GetField(0).GetText(), u" 05 ");
}

TEST_F(PickerTest, ArrowsShowOnlyThePagesImagesAndAnIdAloneNamesTheToolkitPackage) {
    picker = Own(Add<CDatePicker>(PageRoot(), At(0, 0, 200, 28), {{UI_ATTR_DOWN_IMAGE_ID, 9}}));
    for (const CButton* up : picker->GetButtons(CPicker::GROUP_UP)) {
        EXPECT_FALSE(up->GetStateImage(VISUAL_NORMAL));
        EXPECT_FALSE(up->GetStateImage(VISUAL_HOVER));
    }
    for (const CButton* down : picker->GetButtons(CPicker::GROUP_DOWN)) {
        ASSERT_TRUE(down->GetStateImage(VISUAL_NORMAL));
        EXPECT_EQ(down->GetStateImage(VISUAL_NORMAL)->Id, 9);
        EXPECT_EQ(down->GetStateImage(VISUAL_NORMAL)->Package, gImagePackageGuid);
        EXPECT_FALSE(down->GetStateImage(VISUAL_HOVER));
    }
}

TEST_F(PickerTest, EachButtonAttributeKeepsTheOthers) {
    constexpr EFI_GUID kNormal{0x1, 0, 0, {}};
    constexpr EFI_GUID kHover{0x2, 0, 0, {}};
    constexpr EFI_GUID kPackage{0x3, 0, 0, {}};
    constexpr EFI_GUID kFont{0x4, 0, 0, {}};
    picker = Own(Add<CTimePicker>(PageRoot(), At(0, 0, 200, 28),
                                  {{UI_ATTR_UP_FILE, kNormal},
                                   {UI_ATTR_UP_HOVER_FILE, kHover},
                                   {UI_ATTR_SET_PACKAGE, kPackage},
                                   {UI_ATTR_SET_IMAGE_ID, 7},
                                   {UI_ATTR_FONT, kFont},
                                   {UI_ATTR_FONT_SIZE, 14}}));
    for (const CButton* up : picker->GetButtons(CPicker::GROUP_UP)) {
        EXPECT_EQ(up->GetStateImage(VISUAL_NORMAL)->Package, kNormal);
        EXPECT_EQ(up->GetStateImage(VISUAL_HOVER)->Package, kHover);
    }
    const CButton* set = picker->GetButtons(CPicker::GROUP_SET)[0];
    EXPECT_EQ(set->GetStateImage(VISUAL_NORMAL)->Id, 7);
    EXPECT_EQ(set->GetStateImage(VISUAL_NORMAL)->Package, kPackage);
    for (const CPicker::BUTTON_GROUP group : {CPicker::GROUP_SET, CPicker::GROUP_CANCEL}) {
        const CTextElement& text = picker->GetButtons(group)[0]->GetTextElement();
        EXPECT_EQ(text.GetFont(), kFont);
        EXPECT_EQ(text.GetFontSize(), 14);
    }
}

// The pop-up is as wide as the control, so the page's field width and spacing make its columns; the arrows, which no
// attribute sizes, take their field's width, and Set and Cancel, which none gives a height, their captions' height.
TEST_F(PickerTest, ThePagesFieldSizeAndSpacingMakeTheColumns) {
    Open({.Year = 2000, .Month = 2, .Day = 5});
    for (size_t column = 0; column < 3; ++column) {
        const UI_RECT up = BoundsOf(picker->GetButtons(CPicker::GROUP_UP)[column]->GetNode());
        const UI_RECT field = BoundsOf(picker->GetField(column).GetNode());
        const UI_RECT down = BoundsOf(picker->GetButtons(CPicker::GROUP_DOWN)[column]->GetNode());
        EXPECT_EQ(field, UI_RECT::FromSize(72 * static_cast<int>(column), 24, 48, 28)) << column;
        EXPECT_EQ(up, UI_RECT::FromSize(field.Left, 0, 48, 24)) << column;
        EXPECT_EQ(down, UI_RECT::FromSize(field.Left, 52, 48, 24)) << column;
    }
    const CButton* set = picker->GetButtons(CPicker::GROUP_SET)[0];
    const CButton* cancel = picker->GetButtons(CPicker::GROUP_CANCEL)[0];
    const int caption = set->GetTextElement().GetNode()->GetHeight();
    EXPECT_GT(caption, 0);
    EXPECT_EQ(BoundsOf(set->GetNode()).Top, 76);
    EXPECT_EQ(set->GetNode()->GetHeight(), caption + 4);
    EXPECT_EQ(BoundsOf(cancel->GetNode()).Left, set->GetNode()->GetWidth() + 24);
    EXPECT_EQ(picker->GetNode()->GetHeight(), 76 + caption + 4);

    // A field that four columns fit flows on along the row, as the layout places anything.
    picker->Configure({{UI_ATTR_FIELD_WIDTH, 40}});
    Press(SCAN_ESC);
    Press(kEnter);
    EXPECT_EQ(BoundsOf(picker->GetField(0).GetNode()).Top, 0);
    EXPECT_EQ(BoundsOf(picker->GetField(0).GetNode()).Left, 3 * (40 + 24));
}

// Without a page's sizes and colours the parts are as the toolkit makes them: fields of no size with text from the
// left, and buttons with no box, background or wash of their own, also under the focus and the pointer.
TEST_F(PickerTest, WithoutThePagesAttributesThePartsHaveNoLookOfTheirOwn) {
    picker = Own(Add<CDatePicker>(PageRoot(), At(0, 0, 200, 28), {kFocusable}));
    for (size_t field = 0; field < 3; ++field) {
        const CViewNode* node = picker->GetField(field).GetNode();
        EXPECT_EQ(node->GetWidth(), 0);
        EXPECT_EQ(node->GetHeight(), 0);
        EXPECT_EQ(node->GetBackgroundColor(), 0u);
        EXPECT_NE(picker->GetField(field).GetHorizontalAlignment(), UI_ALIGN_CENTER);
    }
    picker->ApplyAttributes(kThreeColumns);
    Show(picker, UI_VALUE_DATE, UI_VALUE::FromTime({.Year = 2000, .Month = 2, .Day = 5}));
    Press(kEnter);
    CButton* set = picker->GetButtons(CPicker::GROUP_SET)[0];
    set->SetFocusable(true);
    set->RegisterFocusable();
    CFocusManager::GetInstance().SetFocus(set->GetNode());
    const UI_RECT up = BoundsOf(picker->GetButtons(CPicker::GROUP_UP)[0]->GetNode());
    MoveTo(up.Left + 4, up.Top + 4);
    ASSERT_TRUE(picker->GetButtons(CPicker::GROUP_UP)[0]->IsHovered());
    for (const CPicker::BUTTON_GROUP group :
         {CPicker::GROUP_UP, CPicker::GROUP_DOWN, CPicker::GROUP_SET, CPicker::GROUP_CANCEL}) {
        for (const CButton* button : picker->GetButtons(group)) {
            EXPECT_EQ(button->GetNode()->GetBackgroundColor(), 0u) << group;
            EXPECT_FALSE(button->GetNode()->GetDrawFill()) << group;
            EXPECT_FALSE(button->GetNode()->GetDrawBorder()) << group;
        }
    }
    EXPECT_TRUE(set->IsFocused());
    EXPECT_EQ(set->GetTextElement().GetNode()->GetColor(), 0xFF404040u);

    // 306 is the background of the closed line, the fields and the buttons alike.
    Press(SCAN_ESC);
    picker->Configure({{UI_ATTR_BACKGROUND_COLOR, 0xFF102030}, {UI_ATTR_COLOR, 0xFFFFFFFF}});
    EXPECT_EQ(picker->GetValueLabel().GetNode()->GetBackgroundColor(), 0xFF102030u);
    EXPECT_EQ(picker->GetField(2).GetNode()->GetBackgroundColor(), 0xFF102030u);
    for (const CPicker::BUTTON_GROUP group : {CPicker::GROUP_SET, CPicker::GROUP_CANCEL}) {
        const CButton* button = picker->GetButtons(group)[0];
        EXPECT_EQ(button->GetNode()->GetBackgroundColor(), 0xFF102030u);
        EXPECT_EQ(button->GetTextElement().GetNode()->GetColor(), 0xFFFFFFFFu);
    }
}

TEST_F(PickerTest, ThePointerStepsSetsCancelsAndDismisses) {
    Open({.Year = 2000, .Month = 2, .Day = 28});
    Click(picker->GetButtons(CPicker::GROUP_UP)[1]->GetNode());
    Click(picker->GetButtons(CPicker::GROUP_SET)[0]->GetNode());
    EXPECT_EQ(owner.LastValue(CONTROL_ACTION_ACTIVATE).AsTime()->Month, 3);

    Press(kEnter);
    Click(picker->GetButtons(CPicker::GROUP_UP)[1]->GetNode());
    Click(picker->GetButtons(CPicker::GROUP_CANCEL)[0]->GetNode());
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_ACTIVATE).IsEmpty());
    EXPECT_EQ(picker->GetShownValue().AsTime()->Month, 3);

    Press(kEnter);
    Click(600, 600);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2);
}

}  // namespace
