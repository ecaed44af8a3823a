/*
 * Drives the text-mode setup pages with keys and pointer clicks and compares the console's
 * characters, attributes, titles and focus with fixed expectations. A test usually adds controls
 * to the fixture's page or changes the global page list, shows a page, and only then sends input,
 * so the order of these steps matters. The tests share gPageList, where a page's id also serves as
 * its index, and gTextApplication, which knows the current page. Two tests plug in a host of their
 * own before the page is shown, and the history test needs no screen at all.
 */
#include <numeric>

#include "engine/database/setup_database.h"
#include "engine/exit_actions.h"
#include "engine/forms/formset_changes.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "platform/print.h"
#include "tests/host/textui/text_forms_fixture.h"
#include "textui/forms/text_forms_host.h"

namespace {

class FormNavigationTest : public TextFormsTest {
protected:
    // Labels count from zero, so AddRows(60) ends with "Row 59" and a prompt tells the position of
    // its row.
    void AddRows(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            AddOneOf(Format(u"Row %d", i));
        }
    }

    // The reference leads to the added control itself, so a caller can go on changing it. The
    // destination is stored unchecked, which lets a test pass kNoPage.
    CONTROL_INFO& AddLink(UINT16 destination) {
        CONTROL_INFO& link = AddQuestion(CONTROL_TYPE_SUBMENU, EFI_IFR_REF_OP, u"Link", {0, 0});
        link.DestPageId = destination;
        return link;
    }
};

TEST_F(FormNavigationTest, SuppressedControlsTakeNoRowAndGrayedOnesNoFocus) {
    AddOneOf(u"First");
    PutUnder(EFI_IFR_SUPPRESS_IF_OP, AddOneOf(u"Hidden"));
    PutUnder(EFI_IFR_GRAY_OUT_IF_OP, AddOneOf(u"Gray"));
    // Replacing the type makes this a control that the page does not draw. As "Hidden" takes no
    // row either, "Gray" comes second and "Last" third.
    AddOneOf(u"Unknown").Type = CONTROL_TYPE_CHECKBOX_MARKED;
    AddOneOf(u"Last");
    ShowTestPage();
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow, u"First", 0x7F));
    EXPECT_TRUE(Shows(kValueColumn, kFirstRow, u"[Option "));
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + 1, u"Gray", 0x78));
    EXPECT_TRUE(Shows(kPromptColumn, kFirstRow + 2, u"Last", 0x71));
    Press({SCAN_DOWN});
    EXPECT_EQ(FocusedPrompt(), u"Last");
}

TEST_F(FormNavigationTest, ScrollingWrappingAndPaging) {
    AddRows(60);
    ShowTestPage();
    EXPECT_TRUE(Shows(65, 3, u"▲"));
    EXPECT_TRUE(Shows(65, 4, u"█"));
    // The frame holds 25 rows. Up on Row 0 wraps to Row 59 with Row 35 on top, as 35 + 24 = 59.
    // Page Down moves the top from 0 to 25 and the focus to the last visible row, 49. Page Up
    // takes the top from 26 to 1, and the next one stops at 0. The blank in "Row 1 " keeps "Row
    // 10" from matching.
    const std::tuple<Key, std::u16string_view, std::u16string_view> steps[] = {
        // The key, then the focused and the topmost row.
        {SCAN_UP, u"Row 59", u"Row 35"},   {SCAN_DOWN, u"Row 0", u"Row 0 "},    {SCAN_PAGE_DOWN, u"Row 49", u"Row 25"},
        {SCAN_DOWN, u"Row 50", u"Row 26"}, {SCAN_PAGE_UP, u"Row 1", u"Row 1 "}, {SCAN_PAGE_UP, u"Row 0", u"Row 0 "},
        {SCAN_END, u"Row 59", u"Row 35"},  {SCAN_HOME, u"Row 0", u"Row 0 "},
    };
    for (const auto& [key, focused, top] : steps) {
        Press({key});
        EXPECT_EQ(FocusedPrompt(), focused);
        EXPECT_TRUE(Shows(kPromptColumn, kFirstRow, top));
    }
    Press({SCAN_END});
    EXPECT_TRUE(Shows(65, 4, u"░"));
    EXPECT_TRUE(Shows(65, 24, u"█"));
}

// 26 rows in a frame that shows 25: the scaled thumb could not show the hidden row, so it moves by that row.
TEST_F(FormNavigationTest, TheThumbMovesByTheOneHiddenRow) {
    AddRows(26);
    ShowTestPage();
    // Rows 3 to 27 hold an arrow at each end and 23 cells between them. One hidden row leaves one
    // shaded cell, so the thumb fills the other 22.
    const auto thumb = [this] {
        std::u16string bar;
        for (UINTN row = 3; row <= 27; ++row) {
            bar += machine.console.At(65, row).character;
        }
        return bar;
    };
    EXPECT_EQ(thumb(), u"▲" + std::u16string(22, u'█') + u"░▼");
    Press({SCAN_END});
    EXPECT_EQ(thumb(), u"▲░" + std::u16string(22, u'█') + u"▼");
    EXPECT_EQ(machine.console.At(65, 4).attribute, 0x71);
}

TEST_F(FormNavigationTest, ThePageThatFollowsAScrollingOneShowsNoBar) {
    AddRows(60);
    ShowTestPage();
    ASSERT_TRUE(Shows(65, 3, u"▲"));
    const auto main = std::ranges::find_if(gPageList, [](const PAGE_INFO& form) {
        return form.HiiHandle && GetHiiString(form.HiiHandle, form.TitleId) == u"Main";
    });
    ASSERT_NE(main, gPageList.end());
    gTextApplication->OnPageTabSelected(main->PageId);
    Press({SCAN_HOME});
    // A blank column 65 proves something only if the scrolling page has really been left, so the
    // title is asserted first.
    ASSERT_EQ(PageTitle(), u"Main");
    for (UINTN row = 3; row <= 27; ++row) {
        EXPECT_TRUE(Shows(65, row, u" ")) << row;
    }
}

TEST_F(FormNavigationTest, AControlTallerThanTheFrameIsClippedAndPassed) {
    std::vector<UINT64> items(40);
    std::iota(items.begin(), items.end(), 1);
    AddOneOf(u"First");
    AddQuestion(CONTROL_TYPE_ORDERED_LIST, EFI_IFR_ORDERED_LIST_OP, u"Tall", {40, 0}, items);
    AddOneOf(u"Last");
    ShowTestPage();
    Press({SCAN_END});
    EXPECT_EQ(FocusedPrompt(), u"Last");
    Press({SCAN_UP});
    // Row 27 is the last one of the frame. The list of 40 items still fills it, and row 28 must
    // stay blank although items are left over.
    EXPECT_TRUE(Shows(kValueColumn, 27, u"[Option "));
    EXPECT_TRUE(Shows(kValueColumn, 28, u"        "));
}

TEST_F(FormNavigationTest, TheNarrowLayout) {
    machine.console.SetModes({{80, 25}}, 0);
    AddOneOf(u"First");
    ShowTestPage();
    EXPECT_TRUE(Shows(27, kFirstRow, u"[Option "));
    EXPECT_TRUE(Shows(54, 21, u"ESC: Exit"));
}

TEST_F(FormNavigationTest, LongHelpScrolls) {
    std::u16string help;
    for (int line = 1; line <= 13; ++line) {
        help += Format(u"Line %d\r\n", line);
    }
    AddOneOf(u"First").HelpId = AddStringAllLanguages(kEngineStrings, help);
    ShowTestPage();
    Type(u"mmmm");
    EXPECT_TRUE(Shows(67, 13, u"Line 13"));
    EXPECT_TRUE(Shows(98, 13, u"▼"));
    Type(u"k");
    EXPECT_TRUE(Shows(67, 3, u"Line 2 "));
}

TEST_F(FormNavigationTest, TabsWrapAndSubPagesLeadBack) {
    ShowBoardPage(u"Main");
    Press({SCAN_LEFT, SCAN_LEFT});
    EXPECT_EQ(PageTitle(), u"Test");
    Press({SCAN_RIGHT, SCAN_RIGHT});
    MoveFocusTo(u"Security");
    // Right does not change the tab while a linked page is open: the title stays, and the tab line
    // names the parent tab but not its neighbour.
    Press({kEnter, SCAN_RIGHT});
    EXPECT_EQ(PageTitle(), u"Security");
    EXPECT_TRUE(machine.console.Shows(u" Main "));
    EXPECT_FALSE(machine.console.Shows(u" Monitor "));
    Press({SCAN_ESC});
    EXPECT_EQ(PageTitle(), u"Main");
    EXPECT_EQ(FocusedPrompt(), u"Security");
}

TEST_F(FormNavigationTest, TabsThatDoNotFitComeInGroups) {
    for (int i = 0; i < 6; ++i) {
        PAGE_INFO tab = *page;
        // The id must equal the index that the copy is about to get, so it is read from the size
        // before the push.
        tab.PageId = static_cast<UINT16>(gPageList.size());
        tab.TitleId =
            AddStringAllLanguages(kEngineStrings, std::u16string(i == 5 ? 200 : 30, static_cast<CHAR16>(u'a' + i)));
        gPageList.push_back(tab);
    }
    ShowBoardPage(std::u16string(30, u'b'));
    EXPECT_TRUE(Shows(2, 1, u"◄ "));
    EXPECT_TRUE(Shows(99, 1, u"►"));
    // Four strokes lead from b over c, d and e to f, whose 200 characters are more than the whole
    // line can hold.
    Press({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT});
    // Cut to what fits before the area's end, less the room of both arrows and a margin.
    EXPECT_TRUE(Shows(89, 1, u"fff... ", 0x71));
    EXPECT_TRUE(Shows(96, 1, u"    ", 0x17));
}

TEST_F(FormNavigationTest, ATabOrderChoosesAndArrangesTheTabs) {
    const std::vector<UINT16> all = ListTabPages();
    // The repeated all[2] must not give a second tab, and tabs that are not named drop out. The
    // order of the entries decides, not that of the page list.
    for (const UINT16 tab : {all[2], all[1], all[2]}) {
        gPageTabOrder.push_back({kBoardFormSetGuid, gPageList[tab].FormId, nullptr});
    }
    EXPECT_THAT(ListTabPages(), testing::ElementsAre(all[2], all[1]));
}

TEST_F(FormNavigationTest, BrokenLinksAndParentCyclesAreHarmless) {
    AddLink(kNoPage);
    // A page that is its own parent is the shortest possible cycle; a walk up the parents that
    // only looks for a page without one would not end.
    page->ParentPageId = page->PageId;
    ShowTestPage();
    Press({kEnter, SCAN_LEFT});
    EXPECT_EQ(PageTitle(), u"Test");
}

// A special control acts after its page has been opened, whatever it does.
TEST_F(FormNavigationTest, ALinkOpensItsPageBeforeItsSpecialActionRuns) {
    struct Host final : TextFormsHost {
        std::vector<HotKey> HotKeys() override { return {}; }
        SpecialActionOutcome RunSpecialControlAction(CONTROL_INFO&) override {
            // The title is recorded while the action runs. If the action came before the page
            // change, this would hold "Test".
            title_then = PageTitle();
            return {.CarriedOut = true};
        }
        std::optional<UINT16> GetOrderNeighbourValue(const CONTROL_INFO&, bool) override { return std::nullopt; }
        std::u16string title_then;
    } host;
    gTextFormsHost = &host;
    const auto boot = std::ranges::find_if(gPageList, [](const PAGE_INFO& form) {
        return form.HiiHandle && GetHiiString(form.HiiHandle, form.TitleId) == u"Boot";
    });
    ASSERT_NE(boot, gPageList.end());
    AddLink(boot->PageId);
    ShowTestPage();
    Press({kEnter});
    EXPECT_EQ(PageTitle(), u"Boot");
    EXPECT_EQ(host.title_then, u"Boot");
}

TEST_F(FormNavigationTest, HistoryLeadsBackTheWayTheUserCame) {
    PageHistory history;
    for (const auto& [from, to] : std::initializer_list<std::pair<UINT16, UINT16>>{{1, 2}, {2, 5}, {5, 7}}) {
        history.RecordPageVisit(from, to);
    }
    EXPECT_EQ(history.FindPreviousPage(7), 5);
    // Page 2 was reached from 1, yet it has no answer while the trail ends at 7. Going from 7 back
    // to 5 then takes that last step off instead of adding one, so 5 leads to 2 and not to 7.
    EXPECT_EQ(history.FindPreviousPage(2), std::nullopt);
    history.RecordPageVisit(7, 5);
    EXPECT_EQ(history.FindPreviousPage(7), std::nullopt);
    EXPECT_EQ(history.FindPreviousPage(5), 2);
}

TEST_F(FormNavigationTest, HotKeysComeFirstButEscapeStillClosesAPopup) {
    struct Host final : TextFormsHost {
        std::vector<HotKey> HotKeys() override {
            return {{SCAN_F7, [this] { pressed += 'F'; }}, {SCAN_ESC, [this] { pressed += 'E'; }}};
        }
        SpecialActionOutcome RunSpecialControlAction(CONTROL_INFO&) override { return {}; }
        std::optional<UINT16> GetOrderNeighbourValue(const CONTROL_INFO&, bool) override { return std::nullopt; }
        std::string pressed;
    } host;
    gTextFormsHost = &host;
    AddOneOf(u"First");
    ShowTestPage();
    // Enter opens the popup and F7 reaches the host even there. The first Escape only closes the
    // popup; the second finds none open and runs the host's key, hence "FE" and not "FEE".
    Press({kEnter, SCAN_F7, SCAN_ESC, SCAN_ESC});
    EXPECT_EQ(host.pressed, "FE");
}

TEST_F(FormNavigationTest, TheKeyHelpCanBeClicked) {
    ShowBoardPage(u"Boot");
    MoveFocusTo(u"Fast Boot");
    const CONTROL_INFO control = gTextApplication->CurrentPage()->Frame().FocusedControl()->Record();
    const UINT64 standard = GetControlNumber(control);
    Type(u"+");
    // The record is a copy, but the number read through it follows the change, so it can be
    // compared again below. Without a real change here, the return to the standard value would
    // prove nothing.
    ASSERT_NE(GetControlNumber(control), standard);

    Point(70, 22, POINTER_EVENT_CLICK);
    EXPECT_TRUE(machine.console.Shows(u"Load Optimized Defaults?"));
    Press({kEnter});
    EXPECT_EQ(GetControlNumber(control), standard);

    Point(99, 23, POINTER_EVENT_CLICK);
    Press({kEnter});
    EXPECT_TRUE(HasReturned());
    EXPECT_TRUE(gExitAfterSave);
}

TEST_F(FormNavigationTest, AnInconsistentValueHoldsTheFocus) {
    const auto is_check = [](const CONTROL_INFO* control) { return control->Type == CONTROL_TYPE_INCONSISTENT_IF; };
    const PAGE_INFO& fans = *std::ranges::find_if(
        gPageList, [&](const PAGE_INFO& form) { return std::ranges::any_of(form.Controls, is_check); });
    const auto check = std::ranges::find_if(fans.Controls, is_check);
    for (CONTROL_INFO* control : fans.Controls) {
        // The check gets its own opcode as its condition, and the other controls get a default
        // one, so that no other condition of the form plays a part.
        control->Condition = is_check(control) ? control->Check : IfrOpcode();
    }
    // The control just before the check receives a value that breaks the rule, so the check must
    // not be the first in the list.
    SetControlNumber(**std::prev(check), 200);
    ShowBoardPage(*GetHiiString(fans.HiiHandle, fans.TitleId));
    const std::u16string focused = FocusedPrompt();
    for (const Key key : {SCAN_DOWN, SCAN_ESC}) {
        Press({key});
        EXPECT_TRUE(machine.console.Shows(u"The middle temperature must not"));
        Press({kEnter});
        EXPECT_EQ(FocusedPrompt(), focused);
    }
}

TEST_F(FormNavigationTest, AFormSetThatIsUpdatedKeepsTheFocusAndOneThatGoesIsLeft) {
    ShowBoardPage(u"Security");
    MoveFocusTo(u"User Password");
    const EFI_HII_HANDLE forms = gPageList[gTextApplication->CurrentPageId()].HiiHandle;
    const Bytes& package_list = GeneratedFile("board_forms.hii");
    gHiiDatabase->UpdatePackageList(gHiiDatabase, forms,
                                    reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data()));
    // The database call only leaves the update pending; it is carried out while the processor
    // runs, which is why time has to pass before the focus is checked.
    ASSERT_TRUE(IsHiiUpdatePending());
    machine.processor.RunFor(300ms);
    EXPECT_FALSE(IsHiiUpdatePending());
    EXPECT_EQ(FocusedPrompt(), u"User Password");

    gHiiDatabase->RemovePackageList(gHiiDatabase, forms);
    machine.processor.RunFor(300ms);
    EXPECT_EQ(PageTitle(), u"Test");
}

TEST_F(FormNavigationTest, EveryPageOfTheBoardCanBeBrowsed) {
    ShowTestPage();
    for (const PAGE_INFO& form : gPageList) {
        if (!form.HiiHandle) {
            continue;
        }
        gTextApplication->OnPageTabSelected(form.PageId);
        // The loop walks gPageList itself, so these keys must not add or remove pages.
        Press({SCAN_END, SCAN_UP, SCAN_HOME});
        EXPECT_TRUE(machine.console.Shows(PageTitle()));
        // The frames stand on the screen as they are, with no lines drawn around or between them.
        for (size_t row = kFirstRow - 1; row < 30; ++row) {
            ASSERT_TRUE(Shows(0, row, u" ") && Shows(66, row, u" ")) << Narrow(machine.console.Text());
        }
    }
}

}  // namespace
