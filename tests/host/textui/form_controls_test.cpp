/*
 * Drives the controls of the text-mode setup with keys, typed text and pointer events, and
 * compares what the console shows with what the variable cache or the clock holds afterwards. A
 * test adds its questions, gives them their stored values and then shows the page, in this order,
 * because showing it lays out the controls and may already correct a value. Input then goes to the
 * focused control. Where a layout is wanted that the page would not choose, such as a single row,
 * the test resizes the live control, draws it and flushes the screen itself.
 */
#include <numeric>

#include "boot/options/boot_options.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "tests/host/textui/text_forms_fixture.h"
#include "textui/drawing.h"
#include "textui/forms/frame_layout.h"
#include "textui/forms/refresh_handlers.h"
#include "textui/forms/text_forms_host.h"
#include "textui/text_layout.h"

namespace {

using testing::ElementsAre;

class FormControlsTest : public TextFormsTest {
protected:
    // Looks only at the first row of the value column, so the question under test has to be the
    // first on its page.
    testing::AssertionResult ShowsValue(std::u16string_view text) { return Shows(kValueColumn, kFirstRow, text); }

    // The screen is copied before Enter is pressed, because Enter closes the message. On a
    // question that asks to continue, the same Enter also agrees.
    testing::AssertionResult DismissMessage(std::u16string_view text) {
        const std::u16string screen = machine.console.Text();
        Press({kEnter});
        return screen.find(text) != std::u16string::npos ? testing::AssertionSuccess()
                                                         : testing::AssertionFailure() << Narrow(screen);
    }

    // A list may have more containers than items. The ones left over read back as 0.
    CONTROL_INFO& AddOrderedList(UINT8 containers, const std::vector<UINT64>& items) {
        return AddQuestion(CONTROL_TYPE_ORDERED_LIST, EFI_IFR_ORDERED_LIST_OP, u"Order", {containers, 0}, items);
    }

    CONTROL_INFO& AddDate(UINT8 storage) { return AddQuestion(CONTROL_TYPE_DATE, EFI_IFR_DATE_OP, u"Date", {storage}); }

    // The hour is always 23, from which a single step up wraps to 0.
    void SetClock(UINT16 year, UINT8 month, UINT8 day) {
        const EFI_TIME time{.Year = year, .Month = month, .Day = day, .Hour = 23, .Minute = 5};
        ASSERT_EQ(machine.clock.SetTime(&time), EFI_SUCCESS);
    }

    // Both helpers work with 40 bytes, the whole password field, so comparing them also covers the
    // bytes behind a short password.
    static Bytes Encoded(std::u16string_view password) { return ToBytes(ContentBytes(EncodePassword(password, 40))); }
    static Bytes UserPassword() { return ToBytes(CopyCachedVariable(VARIABLE_INDEX_QORVYN_SETUP, 40).span()); }

    void CheckOneRowCuts();
};

TEST_F(FormControlsTest, OneOfStepsWithWrapAround) {
    CONTROL_INFO& control = AddOneOf(u"Choice", {5, 7, 9});
    control.Flags |= kControlResetRequired;
    // Starts on the last of the options 5, 7 and 9, so that the first step up has to wrap to 5.
    SetControlNumber(control, 9);
    ShowTestPage();
    Type(u"+");
    EXPECT_TRUE(ShowsValue(u"[Option 5]"));
    // The first minus wraps back from 5 to 9, the second goes on to 7.
    Type(u"--");
    EXPECT_EQ(GetControlNumber(control), 7U);
    EXPECT_TRUE(gResetOnExit);
}

TEST_F(FormControlsTest, TheOptionPopupPagesAndOnlyEnterChooses) {
    // Forty options are more than the box can hold: with borders on rows 5 and 25 it has 19 rows
    // for them.
    std::vector<UINT64> values(40);
    std::iota(values.begin(), values.end(), 0);
    const CONTROL_INFO& control = AddOneOf(u"Choice", values);
    SetControlNumber(control, 0);
    ShowTestPage();
    Press({kEnter});
    EXPECT_TRUE(Shows(41, 5, u"┌"));
    EXPECT_TRUE(Shows(41, 25, u"└"));
    // Paging moves only the highlight. Escape drops it and the stored 0 stays.
    Press({SCAN_PAGE_DOWN, SCAN_ESC});
    EXPECT_EQ(GetControlNumber(control), 0U);
    // Two pages down and one up come to a net move of 18 options, one less than the 19 visible
    // rows.
    Press({kEnter, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_PAGE_UP, kEnter});
    EXPECT_EQ(GetControlNumber(control), 18U);
}

TEST_F(FormControlsTest, OptionPopupsLeaveRoomBesideThemAndFitTheirItems) {
    // The prompt is wider than the screen, so the box is held to columns 2 to 96 and leaves some
    // of the page visible on both sides.
    AddOneOf(std::u16string(120, u'W'));
    // The longest item, "Option 100000000", has 16 characters and sets the width of the second
    // box, whose borders at 39 and 59 enclose 19 columns.
    AddQuestion(CONTROL_TYPE_ORDERED_LIST, EFI_IFR_ORDERED_LIST_OP, u"Order", {3, 0}, {100000000, 2, 3},
                EFI_IFR_TYPE_NUM_SIZE_32);
    ShowTestPage();
    Press({kEnter});
    EXPECT_TRUE(Shows(2, 13, u"┌"));
    EXPECT_TRUE(Shows(96, 13, u"┐"));
    Press({SCAN_ESC});
    MoveFocusTo(u"Order");
    Press({kEnter});
    EXPECT_TRUE(Shows(39, 13, u"┌"));
    EXPECT_TRUE(Shows(59, 13, u"┐"));
}

// A one-of's popup shows its title without colour escapes, a check box's with them; a title no wider than the box is
// not cut.
TEST_F(FormControlsTest, OptionPopupTitles) {
    const std::u16string wide(94, u'W');
    AddOneOf(u"\x1b[1;33;41mRed");
    AddQuestion(CONTROL_TYPE_CHECKBOX, EFI_IFR_CHECKBOX_OP, u"\x1b[1;33;41mRed", {0});
    AddOneOf(wide);
    ShowTestPage();
    // Searches for the title without its escapes and returns the attribute of its R, two cells
    // after the line character. It returns nothing if the escapes were drawn as text.
    const auto title_attribute = [this]() -> std::optional<UINT8> {
        for (size_t row = 0; row < machine.console.size().rows; ++row) {
            const std::u16string line = machine.console.TextAt(0, row, machine.console.size().columns);
            if (const size_t found = line.find(u"─ Red ─"); found != std::u16string::npos) {
                return machine.console.At(found + 2, row).attribute;
            }
        }
        return std::nullopt;
    };
    Press({kEnter});
    // The one-of's title keeps the colours of the box, although its prompt asks for yellow on red.
    EXPECT_EQ(title_attribute(), 0x1F) << Narrow(machine.console.Text());
    Press({SCAN_ESC, SCAN_DOWN, kEnter});
    EXPECT_EQ(title_attribute(), EFI_TEXT_ATTR(EFI_YELLOW, EFI_RED)) << Narrow(machine.console.Text());
    Press({SCAN_ESC});
    MoveFocusTo(wide);
    Press({kEnter});
    // A title too wide for the screen keeps as many characters as the screen has columns less 9.
    EXPECT_TRUE(machine.console.Shows(u' ' + std::u16string(91, u'W') + u' ')) << Narrow(machine.console.Text());
    // The 94 characters are cut to 91 without dots.
    EXPECT_FALSE(machine.console.Shows(u"W..."));
}

TEST_F(FormControlsTest, AValueThatIsNoOptionBecomesTheDefaultElseTheSmallest) {
    // The two options and the stored 0x10001 all have 0x0001 as their low word, so a comparison of
    // only 16 bits would take the stored value for an option. The second question does the same to
    // 32 bits. The larger option comes first in both, so taking the first is not the same as
    // taking the smallest.
    const CONTROL_INFO& with_default = AddOneOf(u"A", {0x30001, 0x20001}, EFI_IFR_TYPE_NUM_SIZE_32);
    const CONTROL_INFO& without = AddOneOf(u"B", {0x500000000, 0x400000000}, EFI_IFR_TYPE_NUM_SIZE_64);
    const UINT32 standard = 0x30001;
    // Only the first question gets a default, which is then preferred to its smaller option
    // 0x20001.
    WriteCacheEntry(gStdDefaults, VARIABLE_INDEX_SETUP, with_default.VarOffset, sizeof(standard), &standard);
    SetControlNumber(with_default, 0x10001);
    SetControlNumber(without, UINT64_MAX);
    ShowTestPage();
    EXPECT_EQ(GetControlNumber(with_default), standard);
    EXPECT_EQ(GetControlNumber(without), 0x400000000U);
}

TEST_F(FormControlsTest, EmptyListsAndReadOnlyQuestionsWriteNothing) {
    AddOneOf(u"Empty", {});
    AddOrderedList(4, {});
    CONTROL_INFO& locked = AddNumeric(EFI_IFR_DISPLAY_UINT_DEC, 0, 255);
    locked.Flags |= kControlReadOnly;
    // The whole variable is compared, not just the three questions, so a write to a neighbouring
    // offset would show as well.
    const Bytes before = ToBytes(CopyCachedVariable(VARIABLE_INDEX_SETUP).span());
    ShowTestPage();
    for (int control = 0; control < 3; ++control) {
        // Each control gets the same keys for stepping, opening, paging and typing. The focus then
        // moves on, and in the last round it stays on the number.
        Press({u'+', kEnter, SCAN_PAGE_DOWN, u'-', u'7', kEnter, SCAN_HOME});
        MoveFocusTo(control == 0 ? u"Order" : u"Number");
    }
    EXPECT_EQ(ToBytes(CopyCachedVariable(VARIABLE_INDEX_SETUP).span()), before);
}

TEST_F(FormControlsTest, AnOrderedListIsRearrangedByKeysAndByDragging) {
    const CONTROL_INFO& control = AddOrderedList(4, {1, 2, 3});
    // 9 is no item of this list, so it is dropped at the first change and its container becomes 0.
    SetControlValue(control, Bytes{3, 1, 2, 9});
    ShowTestPage();
    EXPECT_TRUE(ShowsValue(u"[Option 3]"));
    // The highlight goes to item 1 and plus moves it up, from 3, 1, 2 to 1, 3, 2. The second plus
    // finds it at the top already. Escape closes the popup but keeps the new order.
    Press({kEnter, SCAN_DOWN, u'+', u'+', SCAN_ESC});
    EXPECT_THAT(*GetControlValue(control), ElementsAre(1, 3, 2, 0));

    Press({kEnter});
    // Item 1 travels from row 14 to row 16, which turns 1, 3, 2 into 3, 2, 1.
    for (const UINT32 row : {16, 14, 16, 16}) {
        PointAtControl(50, row, POINTER_EVENT_HELD);
    }
    PointAtControl(50, 16, POINTER_EVENT_RELEASED);
    // A new hold after the release must not carry on the old drag, so the order is still the same
    // when Enter closes the popup.
    PointAtControl(50, 14, POINTER_EVENT_HELD);
    Press({kEnter});
    EXPECT_THAT(*GetControlValue(control), ElementsAre(3, 2, 1, 0));
}

// The popup takes rows 13 to 17; held on the row above it, a picked-up item still moves up.
TEST_F(FormControlsTest, AnOrderedListItemDraggedJustPastTheBoxStillMoves) {
    const CONTROL_INFO& control = AddOrderedList(4, {1, 2, 3});
    SetControlValue(control, Bytes{1, 2, 3, 0});
    ShowTestPage();
    Press({kEnter, SCAN_DOWN});
    // The three items are on rows 14 to 16, so row 15 picks up item 2. Row 12 is outside the box,
    // yet the item goes up one place, in front of item 1.
    for (const UINT32 row : {15, 12}) {
        PointAtControl(50, row, POINTER_EVENT_HELD);
    }
    Press({kEnter});
    EXPECT_THAT(*GetControlValue(control), ElementsAre(2, 1, 3, 0));
}

TEST_F(FormControlsTest, AnOrderedListStaysWithinItsContainers) {
    const CONTROL_INFO& control = AddOrderedList(2, {1, 2, 3});
    // The third byte lies behind the two containers. It must still be 0xEE after the move,
    // although the list knows three items.
    const Bytes stored = {1, 2, 0xEE};
    SetCachedValue(VARIABLE_INDEX_SETUP, control.VarOffset, stored.size(), stored.data());
    ShowTestPage();
    Press({kEnter, u'-', kEnter});
    EXPECT_THAT(ToBytes(CopyCachedVariable(VARIABLE_INDEX_SETUP).span().subspan(control.VarOffset, 3)),
                ElementsAre(2, 1, 0xEE));
}

TEST_F(FormControlsTest, ASlotOfTheBootOrderMovesItsOption) {
    CONTROL_INFO& slot = AddOneOf(u"Second", {1, 2, 3}, EFI_IFR_TYPE_NUM_SIZE_16);
    slot.VariableIndex = VARIABLE_INDEX_BOOT_ORDER;
    // Offsets count bytes, so 2 is the second UINT16 of the order.
    slot.VarOffset = 2;
    for (const UINT16 number : {1, 2, 3}) {
        AddBootOption(number, u"Disk");
    }
    SetBootOrder({1, 2, 3});
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
    // The cache is built from NVRAM, so the boot order has to be stored first, and the page shown
    // only after this.
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    ShowTestPage();
    // Choosing the neighbour's number swaps the two options instead of storing 1 twice: 1, 2, 3
    // becomes 2, 1, 3.
    Type(u"+");
    EXPECT_THAT(LoadArray<UINT16>(CopyCachedVariable(VARIABLE_INDEX_BOOT_ORDER).span()), ElementsAre(2, 1, 3));

    // Offset 6 would be a fourth slot in an order of three, so there is no neighbour to offer.
    slot.VarOffset = 6;
    EXPECT_EQ(gTextFormsHost->GetOrderNeighbourValue(slot, true), std::nullopt);
}

// The driver order's slots stop at the number that marks a disabled slot of the boot order.
TEST_F(FormControlsTest, ADriverOrderSlotStopsAtTheBootOrdersDisabledNumber) {
    CONTROL_INFO& slot = AddOneOf(u"Driver", {1, 2}, EFI_IFR_TYPE_NUM_SIZE_16);
    slot.VariableIndex = VARIABLE_INDEX_DRIVER_ORDER;
    const std::vector<UINT16> order = {1, 2};
    machine.nvram.Set({u"DriverOrder", kGlobalVariableGuid}, ContentBytes(order));
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
    ASSERT_THAT(LoadArray<UINT16>(CopyCachedVariable(VARIABLE_INDEX_DRIVER_ORDER).span()), ElementsAre(1, 2));
    gDriverOptions.resize(2);

    // With the order 1, 2, slot 0 moving down would get 2. If 2 is the boot order's disabled
    // number, the slot keeps its own 1, but if it is the driver order's, the slot still gets 2.
    // The last case has nothing above slot 0 and keeps 1 as well.
    const struct {
        UINT16 BootDisabled;
        UINT16 DriverDisabled;
        size_t Slot;
        bool Up;
        UINT16 Expected;
    } cases[] = {
        {2, 0x7777, 0, false, 1}, {0x7777, 2, 0, false, 2},     {2, 0x7777, 1, true, 2},
        {0x7777, 2, 1, true, 1},  {0x7777, 0x7777, 0, true, 1},
    };
    for (const auto& test : cases) {
        gBootDisabledNumber = test.BootDisabled;
        gDriverDisabledNumber = test.DriverDisabled;
        slot.VarOffset = static_cast<UINT16>(test.Slot * sizeof(UINT16));
        EXPECT_EQ(gTextFormsHost->GetOrderNeighbourValue(slot, test.Up), test.Expected) << test.Slot << test.Up;
    }
}

TEST_F(FormControlsTest, AOneRowOneOfEndsALongOptionInDots) {
    AddOneOf(u"Choice", {1234567890123456}, EFI_IFR_TYPE_NUM_SIZE_64);
    ShowTestPage();
    FORM_CONTROL& control = *gTextApplication->CurrentPage()->Frame().FocusedControl();
    EXPECT_EQ(control.Height, 2U);
    // By itself the control takes two rows for this value, so it is forced down to one. That
    // leaves 24 columns, and the 16 digits end after 12 of them to make room for the dots and the
    // bracket.
    control.SetDimensions(control.Width, 1);
    control.Draw();
    FlushScreen();
    EXPECT_TRUE(ShowsValue(u"[Option 123456789012...]"));
}

// A control kept to one row cuts its prompt where the room ends rather than at a blank: at its width, or before the
// value column where it has a value. A link fills its indent with the arrow and a blank and ends a prompt that is too
// long in dots.
void FormControlsTest::CheckOneRowCuts() {
    const std::u16string words = u"Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor";
    AddQuestion(CONTROL_TYPE_SUBMENU, EFI_IFR_REF_OP, u"Link " + words, {0, 0});
    AddQuestion(CONTROL_TYPE_ACTION, EFI_IFR_ACTION_OP, u"Act " + words, {0, 0});
    AddQuestion(CONTROL_TYPE_STRING, EFI_IFR_STRING_OP, u"Name " + words, {2, 40, 0});
    ShowTestPage();
    // Returns the control as well, because the checks take their columns from it. This is what
    // lets the same checks run in both screen modes.
    const auto draw_on_one_row = []() -> FORM_CONTROL& {
        FORM_CONTROL& control = *gTextApplication->CurrentPage()->Frame().FocusedControl();
        control.SetDimensions(control.Width, 1);
        control.Draw();
        FlushScreen();
        return control;
    };
    const FORM_CONTROL& link_control = draw_on_one_row();
    const size_t column = link_control.Column;
    const size_t width = link_control.Width;
    // A prompt that fits would not be cut, and the checks below would prove nothing.
    ASSERT_LT(width, words.size());
    // The arrow and its blank lie in the two columns before the control. Then width - 4 characters
    // and three dots fill all of its columns but the last, which stays blank.
    const std::u16string link = u"► " + (u"Link " + words).substr(0, width - 4) + u"...";
    EXPECT_TRUE(Shows(column - 2, link_control.Row, link, UINT8{EFI_WHITE | 0x70}));
    EXPECT_TRUE(Shows(column - 2 + link.size(), link_control.Row, u" "));

    MoveFocusTo(u"Act " + words);
    const size_t action_row = draw_on_one_row().Row;
    // An action has no value and ends without dots, so its prompt may fill the whole width.
    EXPECT_TRUE(Shows(column, action_row, (u"Act " + words).substr(0, width)));
    EXPECT_TRUE(Shows(column + width, action_row, u" "));

    MoveFocusTo(u"Name " + words);
    const size_t name_row = draw_on_one_row().Row;
    const size_t before_value = gValueColumn - column;
    EXPECT_TRUE(Shows(column, name_row, (u"Name " + words).substr(0, before_value)));
}

TEST_F(FormControlsTest, OnOneRowAPromptIsCutWhereItsRoomEnds) {
    CheckOneRowCuts();
}

TEST_F(FormControlsTest, OnOneRowTheNarrowLayoutCutsAlike) {
    // The mode is set before any page is shown, so that the page is laid out for 80 columns from
    // the start.
    machine.console.SetModes({{80, 25}}, 0);
    CheckOneRowCuts();
}

// A link is measured as it is drawn, its prompt wrapped alone into its width. Measured with the arrow in front and the
// indent as room, a last short word that fits beside the second line there would find no row of its own.
TEST_F(FormControlsTest, ALinkHasARowForEveryLineOfItsPrompt) {
    const EFI_STRING_ID prompt_id = AddQuestion(CONTROL_TYPE_SUBMENU, EFI_IFR_REF_OP, u"Link", {0, 0}).PromptId;
    ShowTestPage();
    const FORM_CONTROL& control = *gTextApplication->CurrentPage()->Frame().FocusedControl();
    const size_t width = control.Width;
    // With a width of 20, these are 19 a's, 19 b's and a c. Wrapped into 20 they need three lines,
    // for " c" would make the second one 21 wide. With the arrow in front and 22 columns, the
    // second line has room for the c and there are only two.
    const std::u16string prompt = std::u16string(width - 1, u'a') + u" " + std::u16string(width - 1, u'b') + u" c";
    const size_t lines = WrapText(prompt, width).size();
    ASSERT_LT(WrapText(u"► " + prompt, width + 2).size(), lines) << "the other measure";
    // The prompt is made from the control's width, which is known only once the page is shown, so
    // the text is exchanged afterwards. The empty key press then lets the page lay itself out
    // again.
    ASSERT_EQ(SetStringAllLanguages(gEngineHiiHandle, prompt_id, prompt), prompt_id);
    Press({});
    EXPECT_EQ(control.Height, lines);
    EXPECT_TRUE(Shows(control.Column, control.Row + lines - 1, u"c "));
}

TEST_F(FormControlsTest, AnEditFieldIsWrittenOutAsSoonAsItIsDrawn) {
    const CONTROL_INFO& control = AddNumeric(EFI_IFR_DISPLAY_UINT_DEC, 0, 255);
    SetControlNumber(control, 42);
    ShowTestPage();
    EXPECT_TRUE(ShowsValue(u"42"));
    SetControlNumber(control, 7);
    // There is deliberately no FlushScreen after this Draw, unlike in the other tests that draw by
    // hand.
    gTextApplication->CurrentPage()->Frame().FocusedControl()->Draw();
    // The blank shows that the second digit of 42 has been wiped.
    EXPECT_TRUE(ShowsValue(u"7 "));
}

TEST_F(FormControlsTest, ASignedByteIsCheckedAtFullWidth) {
    // The limits are -10, stored as 0xF6, and 10, with a step of 5.
    const CONTROL_INFO& control = AddNumeric(EFI_IFR_DISPLAY_INT_DEC, 0xF6, 10, 5);
    SetControlNumber(control, 0xF6);
    ShowTestPage();
    EXPECT_TRUE(ShowsValue(u"-10"));
    // 266 is 0x10A. Cut to a byte before the check it would be 10 and pass as the maximum.
    Type(u"266\r");
    EXPECT_TRUE(DismissMessage(u"Invalid Input Range"));
    Type(u"-");
    EXPECT_EQ(GetControlNumber(control), 0xF6U);

    // Erases the 1 and enters -2. The steps then lead to 3 and 8, and the last two change nothing,
    // because 13 would be above the maximum.
    Type(u"1\b-2\r++++");
    EXPECT_TRUE(ShowsValue(u"8 "));
    // Committing an emptied field gives the minimum, even though 0 is within the range.
    Type(u"\b\r");
    EXPECT_TRUE(ShowsValue(u"-10"));
}

TEST_F(FormControlsTest, SixtyFourBitNumbersNeitherWrapNorTurnNegative) {
    const CONTROL_INFO& control = AddNumeric(EFI_IFR_DISPLAY_UINT_DEC | EFI_IFR_TYPE_NUM_SIZE_64, 0, UINT64_MAX);
    SetControlNumber(control, UINT64_MAX - 1);
    ShowTestPage();
    Type(u"++\r");
    EXPECT_TRUE(ShowsValue(u"18446744073709551615"));
    // One more than the maximum. Wrapped around to 64 bits it would be 0, which the range allows.
    Type(u"18446744073709551616\r");
    EXPECT_TRUE(DismissMessage(u"Invalid Input Range"));
    EXPECT_EQ(GetControlNumber(control), UINT64_MAX);
}

TEST_F(FormControlsTest, LeavingAHexadecimalFieldCommitsIt) {
    const CONTROL_INFO& control = AddNumeric(EFI_IFR_DISPLAY_UINT_HEX, 0, 255);
    AddOneOf(u"Next");
    ShowTestPage();
    // g is no hexadecimal digit and is ignored.
    Press({u'g', u'F', u'e', SCAN_ESC});
    EXPECT_TRUE(ShowsValue(u"fe"));
    // The second 7 is not taken, as the value would otherwise be 0x77. Moving down commits the
    // field just as Enter does.
    Press({u'0', u'0', u'0', u'7', u'7', SCAN_DOWN});
    EXPECT_EQ(GetControlNumber(control), 7U);
    EXPECT_EQ(FocusedPrompt(), u"Next");
}

TEST_F(FormControlsTest, ARefreshTakesOverAStoredValue) {
    CONTROL_INFO& control = AddNumeric(EFI_IFR_DISPLAY_UINT_DEC, 0, 255);
    control.RefreshInterval = 3;
    ShowTestPage();
    Bytes stored = *ReadVariable(kSetupVariable);
    stored[control.VarOffset] = 77;
    // Written straight to NVRAM, so the cache still holds the old value until the refresh reads
    // the variable again.
    WriteVariable(kSetupVariable, gVariableList[VARIABLE_INDEX_SETUP].Attributes, stored);
    machine.processor.RunFor(1s);
    EXPECT_TRUE(ShowsValue(u"77"));
}

TEST_F(FormControlsTest, SteppingTheClocksDateFindsADayThatExists) {
    SetClock(2024, 1, 31);
    AddDate(QF_STORAGE_TIME);
    ShowTestPage();
    EXPECT_TRUE(ShowsValue(u"[Wednesday 01/31/2024]"));
    // 31 February does not exist, and going up the search ends on the 1st. The blank after the
    // date covers the end of the longer Wednesday.
    Type(u"+");
    EXPECT_TRUE(ShowsValue(u"[Thursday 02/01/2024] "));
    Type(u"-");
    EXPECT_TRUE(ShowsValue(u"[Monday 01/01/2024] "));
    // Enter goes from field to field: the day wraps from 1 to 31, and two more Enters lead past
    // the year back to the month. From 31 January the two steps then give 1 February and 1 March.
    Type(u"\r-\r\r++");
    EXPECT_TRUE(ShowsValue(u"[Friday 03/01/2024] "));
    // The day wraps to 31 again, but this time the month goes down, and the search ends on the
    // last day February has, the 29th.
    Type(u"\r-\r\r-");
    EXPECT_TRUE(ShowsValue(u"[Thursday 02/29/2024]"));
}

TEST_F(FormControlsTest, DateDigitsShiftInAndEscapeDropsThem) {
    const CONTROL_INFO& control = AddDate(QF_STORAGE_NORMAL);
    SetControlValue(control, Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    ShowTestPage();
    // After the year, three Enters lead round to it again. Each digit pushes out the first one, so
    // typing 20 turns 1999 into 9992 and then 9920.
    Type(u"02\r31\r1999\r\r\r20");
    EXPECT_TRUE(machine.console.Shows(u" 02/31/9920]"));
    Press({SCAN_ESC});
    // Escape brings back the year committed before. This date belongs to a variable and not to the
    // clock, so 31 February is stored as it is.
    EXPECT_THAT(*GetControlValue(control), ElementsAre(1999 % 256, 1999 / 256, 2, 31));
}

// A stored day beyond 31 steps down to 39, which the store replaces with 1; stepping up wraps at once.
TEST_F(FormControlsTest, AStoredFieldOutOfRangeStepsFromWhereItIs) {
    const CONTROL_INFO& control = AddDate(QF_STORAGE_NORMAL);
    SetControlValue(control, Bytes{2024 % 256, 2024 / 256, 6, 40});
    ShowTestPage();
    Type(u"\r-");
    EXPECT_THAT(*GetControlValue(control), ElementsAre(2024 % 256, 2024 / 256, 6, 1));
    Press({SCAN_ESC});
    SetControlValue(control, Bytes{2024 % 256, 2024 / 256, 6, 40});
    // The day is still the selected field after Escape, so this steps the day and not the month.
    Type(u"+");
    EXPECT_THAT(*GetControlValue(control), ElementsAre(2024 % 256, 2024 / 256, 6, 1));
}

TEST_F(FormControlsTest, TimeFields) {
    SetClock(2024, 1, 1);
    AddQuestion(CONTROL_TYPE_TIME, EFI_IFR_TIME_OP, u"Time", {QF_STORAGE_TIME});
    ShowTestPage();
    // The hour wraps from 23 to 0. Shift and Tab commit the minutes on the way back to the hour,
    // which is therefore the highlighted field below.
    Press({u'+', CHAR_TAB, u'4', u'2', {CHAR_TAB, EFI_LEFT_SHIFT_PRESSED}});
    EXPECT_TRUE(ShowsValue(u"[00:42:"));
    EXPECT_TRUE(Shows(kValueColumn + 1, kFirstRow, u"00", 0x7F));
    EXPECT_EQ(machine.clock.Now().Minute, 42);
}

// On one row a date or a time keeps a prompt character for every column before its value: the date cuts a prompt
// wider than that, the time one with more characters. Wide characters reach on into the value, which covers them, but
// not past the control.
TEST_F(FormControlsTest, OnOneRowADateOrTimePromptKeepsACharacterForEachColumnOfItsRoom) {
    SetClock(2024, 1, 1);
    const EFI_STRING_ID date_id = AddQuestion(CONTROL_TYPE_DATE, EFI_IFR_DATE_OP, u"Date", {QF_STORAGE_TIME}).PromptId;
    const EFI_STRING_ID time_id = AddQuestion(CONTROL_TYPE_TIME, EFI_IFR_TIME_OP, u"Time", {QF_STORAGE_TIME}).PromptId;
    ShowTestPage();
    const size_t room = gValueColumn - kPromptColumn;
    // Each of these characters takes two columns. The date's prompt has fewer characters than the
    // room has columns but is wider than it, while the time's exceeds it in characters too.
    const std::u16string date_prompt(room / 2 + 1, u'\u6F22');
    const std::u16string time_prompt(room + 4, u'\u6F22');
    ASSERT_EQ(SetStringAllLanguages(gEngineHiiHandle, date_id, date_prompt), date_id);
    ASSERT_EQ(SetStringAllLanguages(gEngineHiiHandle, time_id, time_prompt), time_id);
    Press({});
    for (const std::u16string& prompt : {date_prompt, time_prompt}) {
        MoveFocusTo(prompt);
        FORM_CONTROL& control = *gTextApplication->CurrentPage()->Frame().FocusedControl();
        control.SetDimensions(control.Width, 1);
        // Blanks the row first, so that nothing left from the page's own drawing can satisfy the
        // checks.
        DrawRepeated(control.Column, control.Row, u' ', control.Width, EFI_LIGHTGRAY);
        control.Draw();
        FlushScreen();
        const size_t shown = room / 2 + 1;
        EXPECT_EQ(machine.console.TextAt(kPromptColumn, control.Row, 2 * shown), prompt.substr(0, shown));
        const size_t end = control.Column + control.Width;
        EXPECT_EQ(machine.console.TextAt(end, control.Row, machine.console.size().columns - end).find(u'\u6F22'),
                  std::u16string::npos);
    }
}

// Cut by its characters, a text of wide ones would run on past the control before its dots.
TEST_F(FormControlsTest, AOneRowStringEndsInDotsInsideTheControl) {
    const CONTROL_INFO& info = AddQuestion(CONTROL_TYPE_STRING, EFI_IFR_STRING_OP, u"Name", {2, 40, 0});
    // The 38 characters are padded with two zeros to the 40 that the field holds.
    SetControlValue(info, ContentBytes(std::u16string(38, u'\u6F22') + std::u16string(2, 0)));
    ShowTestPage();
    FORM_CONTROL& control = *gTextApplication->CurrentPage()->Frame().FocusedControl();
    control.SetDimensions(control.Width, 1);
    control.Draw();
    FlushScreen();
    const size_t end = control.Column + control.Width;
    EXPECT_NE(machine.console.TextAt(kValueColumn, control.Row, end - kValueColumn).find(u"..."), std::u16string::npos);
    EXPECT_EQ(machine.console.TextAt(end, control.Row, machine.console.size().columns - end).find(u'\u6F22'),
              std::u16string::npos);
}

TEST_F(FormControlsTest, TheRefreshHandlersHideDatesAndNumbers) {
    SetClock(2024, 1, 1);
    AddDate(QF_STORAGE_TIME);
    AddNumeric(EFI_IFR_DISPLAY_UINT_DEC, 0, 255);
    AddOneOf(u"Third");
    // The handlers have to be in place before the page is shown, for they decide what its first
    // drawing hides.
    InstallRefreshHandlers();
    ShowTestPage();
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow, u"    "));
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + 1, u"    "));
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + 2, u"Third"));
    // Would set the month to May if the hidden date still took input.
    Type(u"05\r");
    EXPECT_EQ(machine.clock.Now().Month, 1);
}

TEST_F(FormControlsTest, ALongStringSurvivesAndAShortOneIsRefused) {
    const CONTROL_INFO& control = AddQuestion(CONTROL_TYPE_STRING, EFI_IFR_STRING_OP, u"Name", {2, 40, 0});
    const std::u16string text(38, u'x');
    SetControlValue(control, ContentBytes(text + std::u16string(2, 0)));
    ShowTestPage();
    Press({kEnter, CHAR_BACKSPACE, SCAN_ESC});
    EXPECT_EQ(LoadString16(*GetControlValue(control)), text);
    // The text has 38 of at most 40 characters, so a and b are added and c finds no room.
    Type(u"\rabc\r");
    EXPECT_EQ(LoadString16(*GetControlValue(control)), text + u"ab");

    // Leaves one character of the 40, below the minimum of 2. The refused edit is dropped, so the
    // next attempt starts from all 40 again and leaves two.
    Type(u'\r' + std::u16string(39, u'\b') + u'\r');
    EXPECT_TRUE(DismissMessage(u"Invalid Input Range"));
    Type(u'\r' + std::u16string(38, u'\b') + u'\r');
    // The rest of the field must be zero, with nothing left of the longer text.
    EXPECT_EQ(GetControlValue(control), ToBytes(ContentBytes(u"xx" + std::u16string(38, 0))));
}

TEST_F(FormControlsTest, APasswordIsSetGuardedAndCleared) {
    ShowBoardPage(u"Security");
    MoveFocusTo(u"User Password");
    // Two characters are too few for a password.
    Type(u"\rab\r");
    EXPECT_TRUE(DismissMessage(u"Invalid Input Range"));
    Type(u"\rabc\rabd\r");
    EXPECT_TRUE(DismissMessage(u"Invalid Password"));
    // The second entry confirms the first although its case differs.
    Type(u"\rabc\rABC");
    EXPECT_TRUE(machine.console.Shows(u"│*** "));
    Press({kEnter});
    EXPECT_EQ(UserPassword(), Encoded(u"ABC"));

    Type(u"\rxyz\r");
    EXPECT_TRUE(DismissMessage(u"Invalid Password"));
    // With the old password accepted, an empty new one asks whether to clear it. Escape turns this
    // down and returns to the entry of the new password, with the old one still stored.
    Press({kEnter, u'a', u'b', u'c', kEnter, kEnter, SCAN_ESC});
    EXPECT_TRUE(machine.console.Shows(u"Create New Password"));
    EXPECT_EQ(UserPassword(), Encoded(u"ABC"));
    Press({kEnter});
    EXPECT_TRUE(DismissMessage(u"Clear Old Password. Continue?"));
    EXPECT_EQ(UserPassword(), Bytes(40));
}

TEST_F(FormControlsTest, CheckBoxesAndActions) {
    // Only the action below is marked as needing a reset, so toggling this box must leave
    // gResetOnExit unset.
    CONTROL_INFO& check = AddQuestion(CONTROL_TYPE_CHECKBOX, EFI_IFR_CHECKBOX_OP, u"Check", {0});
    AddQuestion(CONTROL_TYPE_ACTION, EFI_IFR_ACTION_OP, u"Act", {0, 0}).Flags |= kControlResetRequired;
    SetControlNumber(check, 1);
    ShowTestPage();
    EXPECT_TRUE(ShowsValue(u"[Enabled]"));
    Type(u"+");
    EXPECT_TRUE(ShowsValue(u"[Disabled]"));
    EXPECT_EQ(GetControlNumber(check), 0U);
    EXPECT_FALSE(gResetOnExit);
    Press({SCAN_DOWN, kEnter});
    EXPECT_TRUE(gResetOnExit);
}

// The graphical setup's divider marker means nothing to the text screens.
TEST_F(FormControlsTest, ADividerMarkerIsShownAsTheTextItIs) {
    AddQuestion(CONTROL_TYPE_TEXT, EFI_IFR_TEXT_OP, u":--:", {});
    AddQuestion(CONTROL_TYPE_SUBTITLE, EFI_IFR_SUBTITLE_OP, u":--:", {});
    ShowTestPage();
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow, u":--: ", UINT8{EFI_DARKGRAY | 0x70}));
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + 1, u":--: "));
}

TEST_F(FormControlsTest, TheFirstPageHoldsTheSixExitItemsWhichDoNothingHere) {
    // The board's database leaves the page of id 0 empty.
    gPageList[0].HiiHandle = page->HiiHandle;
    gPageList[0].TitleId = page->TitleId;
    Show(0);
    const std::u16string_view items[] = {u"Load Fail-Safe Defaults",
                                         u"Load Optimized Defaults",
                                         u"Save & Exit Setup",
                                         u"Exit Without Saving",
                                         u"Save & reset",
                                         u"Reset Without Saving"};
    for (size_t row = 0; row < std::size(items); ++row) {
        EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + row, items[row]));
    }
    // The row after the six items is blank, so there is no seventh.
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + std::size(items), std::u16string(20, u' ')));
    const std::u16string before = machine.console.Text();
    Press({kEnter});
    EXPECT_EQ(machine.console.Text(), before);
    EXPECT_FALSE(gTextApplication->ExitRequest);
}

TEST_F(FormControlsTest, TheResetButtonLoadsItsPagesDefaults) {
    constexpr size_t kBurnInOffset = 400;
    const UINT8 enabled = 1;
    SetCachedValue(VARIABLE_INDEX_SETUP, kBurnInOffset, sizeof(enabled), &enabled);
    ShowBoardPage(u"Service");
    MoveFocusTo(u"End Time");
    // A copy of the record, since the focus moves on to other controls before the value is read
    // again.
    const CONTROL_INFO control = gTextApplication->CurrentPage()->Frame().FocusedControl()->Record();
    Type(u"+");
    EXPECT_THAT(*GetControlValue(control), ElementsAre(7, 0, 0));
    MoveFocusTo(u"Read the Sensors Again");
    // The reset button is the item below this one. It takes the hour back from 7 to its default of
    // 6.
    Press({kEnter, SCAN_DOWN, kEnter});
    EXPECT_THAT(*GetControlValue(control), ElementsAre(6, 0, 0));
}

}  // namespace
