#include <gmock/gmock.h>

#include "platform/scope.h"
#include "tests/host/ui/controls/control_scene.h"
#include "ui/controls/drop_down.h"
#include "ui/controls/list_item.h"
#include "ui/controls/look.h"
#include "ui/controls/option_list.h"
#include "ui/input/input_manager.h"

namespace {

using testing::ElementsAre;

constexpr const CHAR16* kColored = u"[:C,05,FFFF0000,FF000000]Hello world";
constexpr const CHAR16* kFailed = u"[:S,06,R,,,,]Failed";

class OptionListTest : public ControlScene {
protected:
    COptionList* MakeList(std::vector<std::u16string> options, size_t chosen = 0, UI_ATTRIBUTE extra = kFocusable) {
        list = Own(ShowOptions(Add<COptionList>(PageRoot(), At(0, 0, 200, 0), {kFocusable, extra}), std::move(options),
                               chosen));
        return list;
    }

    COptionList* list = nullptr;
};

TEST_F(OptionListTest, ShowsTenRowsAndKeepsTheHighlightInView) {
    MakeList(NumberedOptions(300));
    EXPECT_EQ(list->GetNode()->GetHeight(), 10 * list->GetRow(0).GetNode()->GetHeight() + 8);

    std::vector<size_t> rows;
    for (const Key key : {SCAN_UP, SCAN_PAGE_DOWN, SCAN_DOWN, SCAN_PAGE_UP, SCAN_END, SCAN_DOWN, SCAN_HOME}) {
        Press(key);
        Animate(100ms);
        rows.push_back(list->GetHighlightIndex());
        EXPECT_TRUE(list->GetViewportNode()->GetBounds().Contains(list->GetRow(rows.back()).GetNode()->GetBounds()));
    }
    EXPECT_THAT(rows, ElementsAre(0, 19, 20, 1, 299, 299, 0));
}

// Each row's text stands in from the row's left edge and ends at its right one, also after the list was refilled, and
// refilled once it was made narrower: the rows' node then narrows with it, rather than keep its rows' last width.
TEST_F(OptionListTest, ARowsTextEndsAtTheRowsRightEdge) {
    MakeList({u"Off", u"On"});
    for (const int width : {200, 100}) {
        list->GetNode()->SetWidth(width);
        ShowOptions(list, {u"Disabled", u"Enabled", u"Auto"}, 0);
        for (size_t index = 0; index < 3; ++index) {
            const CViewNode* row = list->GetRow(index).GetNode();
            const CViewNode* text = list->GetRow(index).GetTextElement().GetNode();
            EXPECT_EQ(text->GetAbsoluteX(), row->GetAbsoluteX() + 10) << width;
            EXPECT_EQ(text->GetAbsoluteX() + text->GetWidth(), row->GetAbsoluteX() + row->GetWidth()) << width;
            EXPECT_EQ(row->GetWidth(), width - 4) << width;
        }
    }
}

TEST_F(OptionListTest, PlusAndMinusWrapPastAHiddenThirdOptionAndEnterStillWorks) {
    MakeList({u"Off", u"On", kFailed});
    Type(u"++-\r");
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_THAT(Activations(), ElementsAre(1, 0, 1, 1, 1));
}

TEST_F(OptionListTest, PagingNeedsMoreThanAStatusPair) {
    const int row_height = MakeList({u"Off", u"On"})->GetRow(0).GetNode()->GetHeight();
    for (const bool with_status : {false, true}) {
        std::vector<std::u16string> options{u"Off", u"On"};
        if (with_status) {
            options.push_back(kFailed);
        }
        // One row high, so that each page is one row.
        list = Own(ShowOptions(
            Add<COptionList>(PageRoot(), At(0, 0, 200, row_height), {kFocusable, {UI_ATTR_LIST_AUTO_HEIGHT, false}}),
            std::move(options)));
        Press(SCAN_PAGE_DOWN);
        Animate(100ms);
        EXPECT_EQ(list->GetHighlightIndex(), with_status ? 0 : 1);
        Press(SCAN_DOWN);
        Animate(100ms);
        Press(SCAN_PAGE_UP);
        EXPECT_EQ(list->GetHighlightIndex(), with_status ? 1 : 0);
    }
}

TEST_F(OptionListTest, EscapeShowsTheHighlightOnTheChosenRowAndKeepsTheKeyboardCursor) {
    MakeList(NumberedOptions(6), 1);
    Press(SCAN_DOWN, 3);
    Press(SCAN_ESC);
    EXPECT_EQ(list->GetHighlightIndex(), 4u);
    for (size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(list->GetRow(row).IsFocused(), row == 1) << row;
    }
    Press(kEnter);
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_CLOSE, CONTROL_ACTION_ACTIVATE));
    EXPECT_THAT(Activations(), ElementsAre(4));
    // Moving on leaves one lit row, the new one.
    Press(SCAN_UP);
    for (size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(list->GetRow(row).IsFocused(), row == 3) << row;
    }
}

// In a dialog's modal loop the chosen row is the dialog's answer: it is left behind for the dialog, whose loop it ends,
// and the list's owner hears nothing. Elsewhere the owner is told, and the index is left behind all the same.
TEST_F(OptionListTest, InAModalDialogAChosenRowEndsTheLoopInPlaceOfAReport) {
    MakeList(NumberedOptions(4));
    gPopupChosen = false;
    Press(SCAN_DOWN, 2);
    {
        const ScopedValue modal(gModalDialogActive, true);
        Press(kEnter);
    }
    EXPECT_TRUE(owner.Actions().empty());
    EXPECT_TRUE(gPopupChosen);
    EXPECT_EQ(gPopupChosenIndex, 2);
    CInputManager::GetInstance().ClearModalDone();

    gPopupChosen = false;
    Press(SCAN_UP);
    Press(kEnter);
    EXPECT_THAT(Activations(), ElementsAre(1));
    EXPECT_FALSE(gPopupChosen);
    EXPECT_EQ(gPopupChosenIndex, 1);
}

TEST_F(OptionListTest, FewerOptionsLeaveNoSurplusRows) {
    MakeList(NumberedOptions(20), 19);
    list->SetData(UI_DATA_OPTIONS{NumberedOptions(2), {}});
    Press(kEnter);
    Click(50, 100);
    Click(list->GetRow(0).GetNode());
    EXPECT_THAT(Activations(), ElementsAre(1, 0));

    list->SetData(UI_DATA_OPTIONS{});
    for (const Key key : {Key(SCAN_HOME), Key(SCAN_END), Key(SCAN_UP), Key(SCAN_PAGE_UP), Key(u'+'), kEnter}) {
        Press(key);
    }
    EXPECT_THAT(Activations(), ElementsAre(1, 0));
}

TEST_F(OptionListTest, APrefixColoursItsRowUntilTheTextTurnsPlain) {
    MakeList({u"[:C", kColored, u"[:C,FF,FFFF0000,FF000000]Hi", u"[:c,02,FFFF0000,FF000000]Hi"});
    const auto text = [&](size_t row) -> CTextElement& { return list->GetRow(row).GetTextElement(); };
    EXPECT_EQ(text(0).GetText(), u"[:C");
    EXPECT_EQ(text(1).GetText(), u"Hello");
    EXPECT_EQ(text(1).GetNode()->GetColor(), 0xFFFF0000);
    EXPECT_EQ(list->GetRow(1).GetNode()->GetBackgroundColor(), 0xFF000000);
    EXPECT_EQ(text(2).GetText(), u"Hi");
    EXPECT_TRUE(text(3).GetText().starts_with(u"[:c"));

    ShowOptions(list, NumberedOptions(2));
    EXPECT_EQ(text(1).GetNode()->GetColor(), theme::kText);
    EXPECT_EQ(list->GetRow(1).GetNode()->GetBackgroundColor(), 0);
}

// Refilled while it has the focus, the list keeps its lit row lit, also where that row's option brings its colours.
TEST_F(OptionListTest, ARefillKeepsTheLitRowLit) {
    const std::vector<std::u16string> options{u"Plain", kColored};
    for (const size_t lit : {0, 1}) {
        MakeList(options, lit);
        list->SetData(UI_DATA_OPTIONS{options, {}});
        for (size_t row = 0; row < options.size(); ++row) {
            EXPECT_EQ(list->GetRow(row).IsFocused(), row == lit) << lit << " row " << row;
        }
    }
}

// The light moving from row to row is no loss of focus: the panel around the list hears of none.
TEST_F(OptionListTest, MovingTheLightKeepsThePanelsFocus) {
    auto* panel = Add<CPanelContainer>(PageRoot(), At(0, 0, 300, 300));
    list = ShowOptions(Add<COptionList>(panel->GetContentNode(), At(0, 0, 200, 0), {kFocusable}), NumberedOptions(4));
    owner.Adopt(panel);
    Focus(list);
    owner.events.clear();
    for (const Key key : {SCAN_DOWN, SCAN_END, SCAN_HOME}) {
        Press(key);
    }
    EXPECT_THAT(owner.Actions(), ElementsAre());
}

TEST_F(OptionListTest, OnlyAClickOutsideItsRowsClosesIt) {
    MakeList(NumberedOptions(4), 0, {UI_ATTR_CLOSE_ON_CLICK_ELSEWHERE, true});
    Click(list->GetRow(2).GetNode());
    Click(600, 600);
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_ACTIVATE, CONTROL_ACTION_CLOSE));
}

// The box is black with a white edge, square and 3 pixels inside the node, over a shadow, and keeps that look in every
// state of the list: only its rows show the highlight. The rows' view stands inside the box's edges.
TEST_F(OptionListTest, IsABlackSquareBoxWithAWhiteEdgeAndReadableRows) {
    list = Own(ShowOptions(Add<COptionList>(PageRoot(), At(40, 40, 200, 0), {kFocusable}), NumberedOptions(4)));
    const CViewNode* node = list->GetNode();
    EXPECT_TRUE(node->GetDrawFill() && node->GetDrawBorder() && node->GetDrawShadow());
    const CViewNode* rows = list->GetContentNode();
    const CViewNode* view = rows->GetParent();
    EXPECT_EQ(view->GetBounds(), At(41, 43, 196, node->GetHeight() - 6));
    EXPECT_EQ(rows->GetAbsoluteX(), 42);
    EXPECT_EQ(rows->GetWidth(), 196);

    const auto look = [&] { return std::pair(list->GetBorderColor(), list->GetFillColor()); };
    const auto first_look = std::pair(0xFFFFFFFFu, 0xFF000000u);
    EXPECT_EQ(look(), first_look);
    const auto text_color = [&](size_t row) { return list->GetRow(row).GetTextElement().GetNode()->GetColor(); };
    EXPECT_EQ(text_color(0), theme::kAccent);
    EXPECT_EQ(list->GetRow(0).GetNode()->GetBackgroundColor(), theme::kAccentWash);
    EXPECT_EQ(text_color(1), 0xFFFFFFFFu);
    Settle();
    // The corner of the edge is drawn: it is not rounded off.
    const int bottom_edge = 40 + node->GetHeight() - 3 - 1;
    EXPECT_EQ(Pixel(43, bottom_edge), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(44, bottom_edge), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(43, bottom_edge - 1), 0xFFFFFFFFu);

    // Below the rows the pointer is over the list itself.
    MoveTo(100, bottom_edge - 1);
    ASSERT_TRUE(list->IsHovered());
    list->OnHoverReset();
    EXPECT_EQ(look(), first_look);
    MoveTo(600, 600);
    Focus(Add<CButton>(PageRoot(), At(300, 300, 50, 20), {kFocusable}));
    EXPECT_EQ(look(), first_look);
    EXPECT_EQ(text_color(0), 0xFFFFFFFFu);
}

// Plus and Minus choose the next or the previous row at once, as a click on it would: in a dialog's loop they end it
// with the index left behind, elsewhere they report it. The lit row stays where it was until the value comes back, and
// the list stays focusable, so that its keys and clicks still choose.
TEST_F(OptionListTest, PlusAndMinusChooseTheNeighbourAsAClickOnItWould) {
    MakeList(NumberedOptions(4), 1);
    gPopupChosen = false;
    {
        const ScopedValue modal(gModalDialogActive, true);
        Type(u"+");
    }
    EXPECT_TRUE(owner.Actions().empty());
    EXPECT_TRUE(gPopupChosen);
    EXPECT_EQ(gPopupChosenIndex, 2);
    CInputManager::GetInstance().ClearModalDone();
    EXPECT_TRUE(list->GetRow(1).IsFocused());
    EXPECT_FALSE(list->GetRow(2).IsFocused());

    Type(u"--");
    EXPECT_EQ(gPopupChosenIndex, 0);
    EXPECT_TRUE(list->GetNode()->IsFocusable());
    Press(kEnter);
    Click(list->GetRow(3).GetNode());
    EXPECT_THAT(Activations(), ElementsAre(1, 0, 0, 3));
}

// A page is as many rows as size the list, at most ten, however few of them its height shows.
TEST_F(OptionListTest, APageIsTheRowsThatSizeTheListHoweverFewItShows) {
    const int row_height = MakeList({u"Off"})->GetRow(0).GetNode()->GetHeight();
    list = Own(ShowOptions(
        Add<COptionList>(PageRoot(), At(0, 0, 200, 3 * row_height), {kFocusable, {UI_ATTR_LIST_AUTO_HEIGHT, false}}),
        NumberedOptions(30)));
    ASSERT_EQ(list->GetNode()->GetHeight(), 3 * row_height + 8);
    std::vector<size_t> rows;
    // Row 3 is the first that its bottom edge cuts; once row 12 is at the bottom, row 9 is the first above the top.
    for (const Key key : {SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_PAGE_UP}) {
        Press(key);
        Animate(100ms);
        rows.push_back(list->GetHighlightIndex());
        EXPECT_TRUE(list->GetViewportNode()->GetBounds().Contains(list->GetRow(rows.back()).GetNode()->GetBounds()));
    }
    EXPECT_THAT(rows, ElementsAre(0, 12, 0));
}

// A list of a fixed height keeps it through every refill, and its rows still follow the pointer past that height.
TEST_F(OptionListTest, AFixedHeightHoldsThroughRefillsAndThePointerScrollsPastIt) {
    const int row_height = MakeList({u"Off"})->GetRow(0).GetNode()->GetHeight();
    list = Own(ShowOptions(
        Add<COptionList>(PageRoot(), At(0, 0, 200, 3 * row_height), {kFocusable, {UI_ATTR_LIST_AUTO_HEIGHT, false}}),
        NumberedOptions(30)));
    for (int refill = 0; refill < 2; ++refill) {
        ShowOptions(list, NumberedOptions(30));
        EXPECT_EQ(list->GetNode()->GetHeight(), 3 * row_height + 8) << refill;
    }
    const CViewNode* rows = list->GetContentNode();
    const int top = rows->GetAbsoluteY();
    Drag({100, 2 * row_height}, {100, 0});
    Animate(1000ms);
    EXPECT_LE(rows->GetAbsoluteY(), top - row_height);
}

// An option without a text keeps a row as high as the others, where the highlight can be seen and a click chooses it.
// A click chooses without moving the keyboard's highlight.
TEST_F(OptionListTest, AnOptionWithoutATextHasARowToSeeAndClick) {
    MakeList({u"One", u"", u"Three"});
    EXPECT_EQ(list->GetRow(1).GetNode()->GetHeight(), list->GetRow(0).GetNode()->GetHeight());
    Click(list->GetRow(1).GetNode());
    EXPECT_THAT(Activations(), ElementsAre(1));
    EXPECT_EQ(list->GetHighlightIndex(), 0u);
}

// A value names the row of its low 16 bits, and while the list has the focus that row is the one lit, also when the
// value comes again unchanged, as a refresh brings it.
TEST_F(OptionListTest, AValueMovesTheLightWhileTheListHasTheFocus) {
    MakeList(NumberedOptions(4), 1);
    for (const auto [value, lit] : {std::pair<UINT64, size_t>{1, 1}, {3, 3}, {0x10002, 2}, {0x10007, 2}}) {
        list->SetShownValue(UI_VALUE::FromInteger(value));
        EXPECT_EQ(list->GetHighlightIndex(), lit) << value;
        for (size_t row = 0; row < 4; ++row) {
            EXPECT_EQ(list->GetRow(row).IsFocused(), row == lit) << value << " row " << row;
        }
    }
}

// A value that names no option leaves the list on the last option that one named: the list opens on that row and its
// keys go on from it, as the box goes on showing that option's text. Taking the value as the chosen row would open a
// list with no row lit, on which Down and Enter do nothing.
TEST_F(OptionListTest, AValueBeyondTheOptionsKeepsTheLastChoice) {
    MakeList(NumberedOptions(4), 1);
    list->SetShownValue(UI_VALUE::FromInteger(0x10007));
    Focus(list);
    Press(SCAN_ESC);
    EXPECT_TRUE(list->GetRow(1).IsFocused());
}

// Ten rows, each a panel with a drop-down, as on a page of questions.
class DropDownTest : public ControlScene {
protected:
    DropDownTest() {
        for (int row = 0; row < 10; ++row) {
            auto* panel = Add<CPanelContainer>(page->GetContentNode(), At(0, 0, 400, 40));
            boxes.push_back(ShowOptions(Add<CDropDown>(panel->GetContentNode(), At(0, 0, 200, 28), {kFocusable}),
                                        NumberedOptions(4)));
        }
    }

    CVerticalListContainer* page = Add<CVerticalListContainer>(PageRoot(), At(0, 100, 420, 400));
    std::vector<CDropDown*> boxes;
};

TEST_F(DropDownTest, AClickOnAListThatCoversOtherRowsChoosesAndLeavesTheRowsInOrder) {
    CDropDown* box = boxes[1];
    owner.Adopt(box);
    Click(box->GetNode());
    EXPECT_FALSE(gPageTransitionIdle);
    EXPECT_EQ(box->GetNode()->GetAbsoluteY(), 140);

    Click(box->GetList().GetRow(2).GetNode());
    EXPECT_THAT(Activations(), ElementsAre(2));
    EXPECT_FALSE(box->IsOpen());
    EXPECT_TRUE(gPageTransitionIdle);
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), boxes[2]->GetNode());
}

TEST_F(DropDownTest, ClosesWithoutAChoice) {
    const std::function<void()> ways[] = {
        [&] { Press(SCAN_ESC); }, [&] { Press(SCAN_LEFT); },
        [&] { Click(600, 600); }, [&] { Click(boxes[0]->GetNode()); },
        [&] { Focus(boxes[9]); }, [&] { boxes[0]->SetState(CONTROL_STATE_DISABLED); }};
    for (const auto& close : ways) {
        SCOPED_TRACE(&close - ways);
        Own(boxes[0]);
        Press(kEnter);
        Press(SCAN_DOWN);
        ASSERT_TRUE(boxes[0]->IsOpen());
        close();
        EXPECT_FALSE(boxes[0]->IsOpen());
        EXPECT_TRUE(gPageTransitionIdle);
        EXPECT_THAT(owner.Actions(), ElementsAre());
    }
}

TEST_F(DropDownTest, PlusStepsFromTheShownOptionAfterAnAbandonedList) {
    Own(boxes[0]);
    Press(kEnter);
    Press(SCAN_END);
    Press(SCAN_LEFT);
    Type(u"+");
    EXPECT_THAT(Activations(), ElementsAre(1));
}

// A value above 16 bits names the option of its low 16, as the list's own rows count.
TEST_F(DropDownTest, AValueBeyondTheOptionsOpensTheListOnTheLastChoice) {
    CDropDown* box = Own(ShowOptions(boxes[0], NumberedOptions(4), 1));
    box->SetShownValue(UI_VALUE::FromInteger(7));
    EXPECT_EQ(box->GetTextElement().GetText(), u"Option 1");
    Press(kEnter);
    ASSERT_TRUE(box->IsOpen());
    EXPECT_TRUE(box->GetList().GetRow(1).IsFocused());
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_THAT(Activations(), ElementsAre(2));
}

TEST_F(DropDownTest, ShowsTheOptionOfTheValuesLow16Bits) {
    for (const auto [value, shown] : {std::pair<UINT64, std::u16string_view>{0x10002, u"Option 2"},
                                      {0xFFFF0003, u"Option 3"},
                                      {0x10004, u"Option 3"}}) {
        boxes[0]->SetShownValue(UI_VALUE::FromInteger(value));
        EXPECT_EQ(boxes[0]->GetTextElement().GetText(), shown) << value;
    }
}

// A long option is shown whole, cut where its line ends, before the arrow; an option without a text shows none, where
// keeping the last text would show an option that is not the chosen one.
TEST_F(DropDownTest, ALongOptionIsCutWhereItsLineEndsAndAnEmptyOneShowsNothing) {
    CDropDown* box = boxes[0];
    const auto beside_the_line = [&] {
        const UI_RECT line = box->GetTextElement().GetNode()->GetBounds();
        const UI_RECT whole = box->GetNode()->GetBounds();
        Settle();
        return machine.display.PixelsOf(
            {size_t(line.Right), size_t(whole.Top), size_t(whole.Right - line.Right), size_t(whole.Height())});
    };
    ShowOptions(box, {u"A"});
    const std::vector<UINT32> short_one = beside_the_line();
    constexpr std::u16string_view kLong = u"An option whose text runs far past the end of its box";
    ShowOptions(box, {std::u16string(kLong)});
    EXPECT_EQ(box->GetTextElement().GetText(), kLong);
    EXPECT_GT(box->GetTextElement().MeasureWidth(kLong), box->GetTextElement().GetNode()->GetWidth());
    EXPECT_EQ(beside_the_line(), short_one);

    ShowOptions(box, {u"One", u""}, 1);
    EXPECT_EQ(box->GetTextElement().GetText(), u"");
}

// A text inset leaves room free at the line's right, where a long option's letters stop; the line itself, and so its
// background, still reaches the arrow.
TEST_F(DropDownTest, ATextInsetStopsTheTextShortOfTheArrowAndKeepsTheLineWhole) {
    constexpr int kInset = 40;
    constexpr std::u16string_view kLong = u"An option whose text runs far past the end of its box";
    const auto room_at_the_right = [&](CDropDown* box) {
        const UI_RECT line = box->GetTextElement().GetNode()->GetBounds();
        Settle();
        return machine.display.PixelsOf(
            {size_t(line.Right - kInset), size_t(line.Top), size_t(kInset), size_t(line.Height())});
    };
    const auto letters_in_the_room = [&](CDropDown* box) {
        ShowOptions(box, {u"A"});
        const std::vector<UINT32> without_them = room_at_the_right(box);
        ShowOptions(box, {std::u16string(kLong)});
        return room_at_the_right(box) != without_them;
    };
    CDropDown* plain = Own(Add<CDropDown>(PageRoot(), At(500, 0, 200, 28), {kFocusable}));
    CDropDown* inset = Own(Add<CDropDown>(PageRoot(), At(500, 50, 200, 28), {kFocusable, {UI_ATTR_TEXT_Y, kInset}}));
    EXPECT_EQ(inset->GetTextElement().GetNode()->GetWidth(), plain->GetTextElement().GetNode()->GetWidth());
    EXPECT_TRUE(letters_in_the_room(plain));
    EXPECT_FALSE(letters_in_the_room(inset));
}

// The value's line is as high as its text, at the top of the box's content, however high the box is. An option wider
// than the line, which measures as two lines high, is held to the box: grown past it, its one line would stand below
// the box's middle, and the box's bottom edge would cut through its letters.
TEST_F(DropDownTest, TheValuesLineIsAsHighAsItsTextWithinTheBox) {
    CDropDown* box = boxes[0];
    const CTextElement& line = box->GetTextElement();
    CTextElement* alone = CreatePlainText(PageRoot());
    alone->SetMultiLine(false);
    alone->SetWordWrap(false);
    alone->SetFontSize(line.GetFontSize());
    alone->GetNode()->SetAutoHeight(true);
    alone->GetNode()->SetWidth(line.GetNode()->GetWidth());
    alone->SetText(line.GetText());
    for (const int height : {28, 80}) {
        box->GetNode()->SetHeight(height);
        Settle();
        EXPECT_EQ(line.GetNode()->GetHeight(), alone->GetNode()->GetHeight()) << height;
        EXPECT_EQ(line.GetNode()->GetAbsoluteY(), box->GetContentNode()->GetAbsoluteY()) << height;
    }

    box->GetNode()->SetHeight(28);
    ShowOptions(box, {u"An option whose text runs far past the end of its box"});
    Settle();
    EXPECT_TRUE(box->GetNode()->GetBounds().Contains(line.GetNode()->GetBounds()));
    EXPECT_EQ(line.GetNode()->GetHeight(), box->GetContentNode()->GetHeight());
}

TEST_F(DropDownTest, TheListOpensWhereItFitsAndShowsTheChosenOption) {
    for (CDropDown* box : boxes) {
        Own(ShowOptions(box, NumberedOptions(30), 25));
        Press(kEnter);
        const UI_RECT list = box->GetList().GetNode()->GetBounds();
        EXPECT_TRUE(page->GetNode()->GetBounds().Contains(list));
        EXPECT_TRUE(list.Contains(box->GetList().GetRow(25).GetNode()->GetBounds()));
    }
    EXPECT_EQ(boxes.back()->GetList().GetNode()->GetBounds().Bottom, boxes.back()->GetNode()->GetAbsoluteY() - 6);

    // At the top of a page too low for the whole list below it, the list takes the larger room, which is below.
    auto* low_page = Add<CVerticalListContainer>(PageRoot(), At(500, 100, 300, 150));
    auto* panel = Add<CPanelContainer>(low_page->GetContentNode(), At(0, 0, 300, 40));
    CDropDown* top = Own(
        ShowOptions(Add<CDropDown>(panel->GetContentNode(), At(0, 0, 200, 28), {kFocusable}), NumberedOptions(30), 3));
    Press(kEnter);
    const UI_RECT list = top->GetList().GetNode()->GetBounds();
    EXPECT_GT(list.Top, top->GetNode()->GetBounds().Bottom);
    EXPECT_TRUE(low_page->GetNode()->GetBounds().Contains(list));
}

TEST_F(DropDownTest, PrefixesStyleTheBoxUntilTheTextTurnsPlain) {
    CDropDown* box = boxes[0];
    const CTextElement& text = box->GetTextElement();
    ShowOptions(box, {u"Off", u"On", kFailed});
    EXPECT_EQ(text.GetText(), u"Failed");
    EXPECT_EQ(text.GetNode()->GetColor(), 0xFFFF0037);
    EXPECT_FALSE(box->GetNode()->GetDrawBorder());
    EXPECT_FALSE(box->GetNode()->GetDrawShadow());

    ShowOptions(box, {kColored});
    EXPECT_EQ(text.GetText(), u"Hello");
    EXPECT_EQ(box->GetFillColor(), 0xFF000000);

    ShowOptions(box, {u"Off", u"On", u"[:N,06,R,,,,]Failed"}, 1);
    EXPECT_EQ(text.GetText(), u"On");
    EXPECT_EQ(text.GetNode()->GetColor(), 0xFF404040u);
    EXPECT_EQ(box->GetFillColor(), 0x33FFFFFFu);
    EXPECT_TRUE(box->GetNode()->GetDrawBorder());
    EXPECT_TRUE(box->GetNode()->GetDrawShadow());

    // Disabled and enabled again, a status stays without its box.
    ShowOptions(box, {u"Off", u"On", kFailed});
    box->SetState(CONTROL_STATE_DISABLED);
    box->SetState(CONTROL_STATE_NORMAL);
    EXPECT_FALSE(box->GetNode()->GetDrawShadow());
    EXPECT_FALSE(box->GetNode()->GetDrawBorder());
}

// The arrow is a button of its own: it opens and closes the list, takes the box's state, and leaves with a status.
TEST_F(DropDownTest, ItsArrowIsAButtonThatOpensAndClosesTheList) {
    CDropDown* box = boxes[0];
    owner.Adopt(box);
    const CViewNode* arrow = box->GetButton().GetNode();
    Click(arrow);
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(box->IsFocused());
    Click(arrow);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_THAT(owner.Actions(), ElementsAre());

    box->SetState(CONTROL_STATE_DISABLED);
    EXPECT_EQ(box->GetButton().GetState(), CONTROL_STATE_DISABLED);
    Click(arrow);
    EXPECT_FALSE(box->IsOpen());
    box->SetState(CONTROL_STATE_NORMAL);
    ShowOptions(box, {u"Off", u"On", kFailed});
    EXPECT_FALSE(arrow->IsVisible());
    ShowOptions(box, NumberedOptions(4));
    EXPECT_TRUE(arrow->IsVisible());
}

// Hover and focus show their border only with a text colour of their own, as the page gives it.
TEST_F(DropDownTest, AStateShowsItsBorderOnlyWithATextColourOfItsOwn) {
    CDropDown* box = boxes[0];
    constexpr UINT32 kHoverBorder = 0xFF0000FF;
    box->Configure({{UI_ATTR_BORDER_COLOR_HOVER, kHoverBorder}});
    box->GetNode()->OnPointerOver({});
    EXPECT_EQ(box->GetBorderColor(), 0xFFFFFFFFu);
    box->GetNode()->OnPointerLeave({});
    box->Configure({{UI_ATTR_BORDER_COLOR_HOVER, kHoverBorder}, {UI_ATTR_COLOR_HOVER, 0xFF00FF00}});
    box->GetNode()->OnPointerOver({});
    EXPECT_EQ(box->GetBorderColor(), kHoverBorder);
    EXPECT_EQ(box->GetTextElement().GetNode()->GetColor(), 0xFF00FF00u);
}

// Without a page's look: the toolkit's white-edged box with its shadow, and the value in large dark text. The page's
// margins place the text and the arrow.
TEST_F(DropDownTest, HasTheToolkitsLookUntilThePageGivesItsOwn) {
    auto* plain = CreateElement<CDropDown>(PageRoot());
    const CTextElement& text = plain->GetTextElement();
    EXPECT_EQ(text.GetFontSize(), 20);
    EXPECT_EQ(text.GetNode()->GetColor(), 0xFF404040u);
    EXPECT_EQ(text.GetVerticalAlignment(), UI_ALIGN_CENTER);
    EXPECT_EQ(text.GetNode()->GetWidth(), 300);
    EXPECT_EQ(plain->GetBorderColor(), 0xFFFFFFFFu);
    for (const bool drawn :
         {plain->GetNode()->GetDrawFill(), plain->GetNode()->GetDrawBorder(), plain->GetNode()->GetDrawShadow()}) {
        EXPECT_TRUE(drawn);
    }
    plain->Configure({{UI_ATTR_WIDTH, 200}, {UI_ATTR_HEIGHT, 30}, {UI_ATTR_CONTENT_X, 3}, {UI_ATTR_TEXT_X, 9}});
    EXPECT_EQ(plain->GetBorderColor(), 0xFFFFFFFFu);
    EXPECT_EQ(plain->GetFillColor(), 0x33FFFFFFu);
    EXPECT_EQ(text.GetNode()->GetAbsoluteX(), 3 + 9);
    EXPECT_EQ(text.GetNode()->GetWidth(), 200 - 6 * 3 - 24);
}

// The list is made when it is first needed, from what the box was given until then; its rows must come out as those
// of a list that was there from the start. Attributes given after the data do not reach rows filled before them, the
// rows keep the width that they were filled at, and a list that was shown a value stays scrolled as it was.
TEST_F(OptionListTest, ADropDownsListMadeWhenFirstOpenedIsTheOneItWouldHaveHad) {
    // What the open list shows, relative to its box.
    using Row = std::tuple<UI_RECT, std::u16string, int, UINT32, bool>;
    const auto open_list = [](CDropDown& box) {
        const COptionList& list = box.GetList();
        const int left = box.GetNode()->GetAbsoluteX();
        std::vector<Row> rows{{list.GetNode()->GetBounds().Moved(-left, 0), u"", 0, 0, false}};
        for (size_t index = 0; index < list.GetOptionCount(); ++index) {
            const CListItem& row = list.GetRow(index);
            const CTextElement& text = row.GetTextElement();
            rows.emplace_back(row.GetNode()->GetBounds().Moved(-left, 0), std::u16string(text.GetText()),
                              text.GetFontSize(), text.GetNode()->GetColor(), row.IsFocused());
        }
        return rows;
    };
    std::vector<std::vector<Row>> shown;
    for (const bool made_at_once : {true, false}) {
        auto* box = Add<CDropDown>(PageRoot(), At(made_at_once ? 0 : 300, 0, 200, 28),
                                   {kFocusable, {UI_ATTR_ROW_TEXT_COLOR, 0xFF102030}, {UI_ATTR_FONT_SIZE, 18}});
        if (made_at_once) {
            box->GetList();
        }
        ShowOptions(box, NumberedOptions(30), 25);
        box->Configure({{UI_ATTR_ROW_TEXT_COLOR, 0xFF405060}});
        box->GetNode()->SetWidth(240);
        if (!made_at_once) {
            EXPECT_EQ(box->GetNode()->GetLastChild(), box->GetNode()->GetFirstChild()) << "a list before it was needed";
        }
        box->SetShownValue(UI_VALUE::FromInteger(20));
        Own(box);
        Press(kEnter);
        ASSERT_TRUE(box->IsOpen());
        EXPECT_EQ(box->GetNode()->GetLastChild(), box->GetList().GetNode());
        shown.push_back(open_list(*box));
    }
    ASSERT_EQ(shown[0].size(), 31u);
    // Filled at 200 pixels, within the list's padding, in the colour of then.
    EXPECT_EQ(std::get<UI_RECT>(shown[0][1]).Width(), 196);
    EXPECT_EQ(std::get<UINT32>(shown[0][1]), 0xFF102030u);
    EXPECT_TRUE(std::get<bool>(shown[0][21]));
    EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(DropDownTest, TheOwnerMayReleaseThePageFromItsCallback) {
    Focus(boxes[0]);
    boxes[0]->SetCallback([this](CONTROL_CONTEXT*, CONTROL_EVENT&) { page->GetNode()->RemoveFromParent(); });
    Type(u"+");
    EXPECT_EQ(PageRoot()->GetFirstChild(), nullptr);
    EXPECT_EQ(Focused(), nullptr);
}

TEST_F(DropDownTest, ReleasingAnOpenOneLetsRefreshesGoOn) {
    Click(boxes[0]->GetNode());
    page->GetNode()->RemoveFromParent();
    EXPECT_TRUE(gPageTransitionIdle);
}

}  // namespace
