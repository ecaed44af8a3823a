/*
 * Drives the list of pinned questions through its dialog, the tree in it and the favourites tab,
 * and checks what is stored. Pinning and Delete All change the one-byte kDeletedAll flag at once,
 * while the list itself goes to kPinFav with the save, six bytes to a record. Favourites gives the
 * prompts in list order. Tests of the stored list restart the machine and enter setup again, so
 * that it is read back from the variables.
 */
#include <algorithm>

#include "engine/database/setup_database.h"
#include "setup/pages/pinlist_tree.h"
#include "setup/questions/favourites.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_values.h"
#include "tests/support/setup_test.h"
#include "tests/support/test_formset.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr EFI_GUID kPinlistGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
constexpr VariableId kPinFav{u"PinFav", kPinlistGuid};
constexpr VariableId kDeletedAll{u"CheckFavDelAll", kPinlistGuid};

class PinlistTest : public SetupTest {
protected:
    static std::vector<std::string> Favourites() {
        std::vector<std::string> prompts;
        for (const CONTROL_INFO* question : GetFavourites()) {
            prompts.push_back(ToUtf8(GetQuestionString(*question, question->PromptId)));
        }
        return prompts;
    }

    void OpenPinlist() {
        EnterSetup();
        Press(SCAN_F3);
    }

    // Hits the mark at the right end of a favourite's row, which removes it. The offsets are plain
    // pixels and are not scaled.
    void ClickRightEnd(std::string_view text) {
        const UI_RECT bounds = Find(text).Node()->GetBounds();
        Click(bounds.Right - 10, bounds.Top + 12);
    }
};

TEST_F(PinlistTest, APinnedQuestionIsStoredBySaveAndResetAndReturnsOnItsTab) {
    OpenPinlist();
    SavePicture("pinlist");
    EXPECT_EQ(Favourites().size(), 10u);
    Click("Delete All");
    SavePicture("pinlist_empty");
    EXPECT_THAT(Favourites(), IsEmpty());
    EXPECT_EQ(machine.nvram.Get(kDeletedAll), Bytes{1});
    EXPECT_EQ(machine.nvram.AttributesOf(kDeletedAll), kPersistentBootOnly);

    Click("Main");
    Press(SCAN_DOWN, 2);
    ASSERT_EQ(Focused(), "Security");
    EXPECT_TRUE(Shows("Protects setup and start-up with passwords."));
    Press(kEnter);
    EXPECT_EQ(machine.nvram.Get(kDeletedAll), Bytes{0});
    // A second Enter on a question that is already pinned must write nothing; the single
    // "Security" after the restart shows that it neither removes nor doubles the pin.
    const size_t writes = machine.nvram.writes.size();
    Press(kEnter);
    EXPECT_EQ(machine.nvram.writes.size(), writes);
    EXPECT_FALSE(machine.nvram.Get(kPinFav));

    Press(SCAN_ESC);
    SaveAndReset();
    ASSERT_EQ(machine.nvram.Get(kPinFav).value_or(Bytes()).size(), 6u);
    EXPECT_EQ(Load<UINT16>(*machine.nvram.Get(kPinFav), 4), kStartTabForm);
    EXPECT_EQ(machine.nvram.AttributesOf(kPinFav), kPersistentRuntime);

    Restart();
    EnterSetup();
    Press(SCAN_LEFT);
    EXPECT_THAT(Favourites(), ElementsAre("Security"));
    EXPECT_EQ(Focused(), "Security");
    EXPECT_FALSE(Shows("System Date"));
}

// The pairs of the default list name a form id and a prompt id, not a formset: another driver's question that has
// both is a default favourite, one with the prompt on another form is not.
TEST_F(PinlistTest, DefaultFavouritesAreMatchedByFormAndPromptInAnyFormSet) {
    static constexpr EFI_STRING_ID kMemoryFrequencyPrompt = 0x455;
    // Pads the list so that its last text gets the wanted string id. The first text has id 2, as
    // the numbering in EveryLinkCanFoldOut shows, so 0x455 (1109) takes 1109 - 2 + 1 = 1108
    // entries.
    std::vector<std::u16string> texts(kMemoryFrequencyPrompt - TestFormSet::kFirstText + 1, u"Unused");
    texts.back() = u"Outlying Frequency";
    const auto choice = [](UINT16 id) {
        return ifr::Op(EFI_IFR_ONE_OF_OP, kMemoryFrequencyPrompt, UINT16{0}, id, ifr::kBufferId, id, UINT8{0}, UINT8{0},
                       UINT8{0}, UINT8{0}, UINT8{0})[ifr::Option(UINT8{0}) + ifr::Option(UINT8{1})];
    };
    TestFormSet driver;
    driver.Publish(ifr::Form(kTuningForm, choice(1)) + ifr::Form(kAdvancedForm, choice(2)), texts);
    OpenPinlist();
    // The ten defaults and the driver's question on kTuningForm. Its twin on kAdvancedForm has the
    // same prompt but must not count, or there would be twelve.
    EXPECT_EQ(Favourites().size(), 11u);
    const std::vector<CONTROL_INFO*> favourites = GetFavourites();
    const auto foreign = std::ranges::find_if(favourites, [&](const CONTROL_INFO* question) {
        return GetPageFormSet(*FindPageById(question->PageId)).Guid == driver.guid;
    });
    ASSERT_NE(foreign, favourites.end());
    EXPECT_EQ(FindPageById((*foreign)->PageId)->FormId, kTuningForm);
    EXPECT_EQ(std::ranges::count(Favourites(), "Outlying Frequency"), 1);
}

TEST_F(PinlistTest, AnEmptiedListStaysEmptyAfterTheSave) {
    OpenPinlist();
    Click("Delete All");
    Click("Exit (ESC)");
    // An empty list must not be taken for one that was never stored, which would bring back the
    // ten defaults.
    SaveAndReset();
    Restart();
    EnterSetup();
    EXPECT_THAT(Favourites(), IsEmpty());
}

TEST_F(PinlistTest, AListThatCannotBeStoredKeepsSetupOpen) {
    EnterSetup();
    // Only writes of the list are refused, by name alone; the other variables can still be stored.
    machine.nvram.refuse = [](const VariableName& name) { return name.Name == kPinFav.Name; };
    Press(SCAN_F10);
    Press(kEnter);
    EXPECT_FALSE(machine.processor.reset);
    EXPECT_TRUE(gRun.ModalDialog);
}

TEST_F(PinlistTest, RecordsOfMissingQuestionsOutliveRecoverDefault) {
    // Bytes 4 and 5 hold the form id, low byte first, so this record names form 0x1234, to which
    // no question belongs here. Because a record is stored, the list starts empty and not with the
    // defaults, yet the record itself must be kept.
    const Bytes orphan{0xFE, 0xFE, 6, 0, 0x34, 0x12};
    machine.nvram.Set(kPinFav, orphan);
    OpenPinlist();
    EXPECT_THAT(Favourites(), IsEmpty());
    Press(kEnter);
    Click("Recover Default");
    EXPECT_EQ(GetFavourites(), FindDefaultFavourites());
    EXPECT_TRUE(Shows(Favourites().back()));

    Press(SCAN_ESC);
    SaveAndReset();
    const Bytes stored = machine.nvram.Get(kPinFav).value_or(Bytes());
    // One orphan and ten recovered defaults make 11 records, 66 bytes, with the orphan still in
    // front.
    ASSERT_EQ(stored.size(), 11u * 6);
    EXPECT_TRUE(Equal(ByteSpan(stored).first(6), orphan));
}

// Another program may store a record twice: each copy is a row, and a removal takes one of them.
TEST_F(PinlistTest, ARecordStoredTwiceGivesTwoRowsUntilOneIsRemoved) {
    OpenPinlist();
    Click("Delete All");
    Click("Main");
    Press(SCAN_DOWN, 2);
    ASSERT_EQ(Focused(), "Security");
    Press(kEnter);
    Press(SCAN_ESC);
    SaveAndReset();
    const Bytes once = machine.nvram.Get(kPinFav).value_or(Bytes());
    ASSERT_EQ(once.size(), 6u);
    Bytes twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    machine.nvram.Set(kPinFav, twice);

    Restart();
    EnterSetup();
    Press(SCAN_LEFT);
    EXPECT_THAT(Favourites(), ElementsAre("Security", "Security"));
    EXPECT_EQ(std::ranges::count(Texts(), "Security"), 2);
    // Both rows stand for the same question, so a removal that went by the question alone would
    // empty the list.
    RemovePinFav(*GetFavourites().front());
    EXPECT_THAT(Favourites(), ElementsAre("Security"));
}

// A link shows that it leads on even where the tree cannot follow it: to its own page, or to an internal one.
TEST_F(PinlistTest, EveryLinkCanFoldOut) {
    const auto link = [](EFI_STRING_ID prompt, UINT16 id, UINT16 form) {
        return ifr::Op(EFI_IFR_REF_OP, prompt, UINT16{0}, id, UINT16{0}, kNoVarOffset, UINT8{0}, form);
    };
    const auto number = [](EFI_STRING_ID prompt, UINT16 id) {
        return ifr::Op(EFI_IFR_NUMERIC_OP, prompt, UINT16{0}, id, ifr::kBufferId, id, UINT8{0},
                       UINT8{EFI_IFR_TYPE_NUM_SIZE_8}, UINT8{0}, UINT8{9}, UINT8{1});
    };
    TestFormSet driver;
    driver.Publish(ifr::Form(1, link(2, 1, 1) + link(3, 2, kInternalForm) + link(4, 3, 2) + number(5, 4)) +
                       ifr::Form(2, number(5, 5)) + ifr::Form(kInternalForm, number(5, 6)),
                   {u"Here", u"Internal", u"Onward", u"Count"});
    EnterSetup();
    const PAGE_ELEMENT tree = BuildPinlistTree(*FindPageByKeyAndGuid(1, driver.guid), {});
    std::vector<std::pair<bool, size_t>> rows;
    for (const ItemRef& row : tree.Item()->Children) {
        const auto expandable = std::ranges::find(row->Attributes, UI_ATTR_EXPANDABLE, &UI_ATTRIBUTE::Id);
        // The attribute must be present even on a row that cannot fold out, where its flag is
        // false; the next line dereferences the iterator.
        ASSERT_NE(expandable, row->Attributes.end());
        rows.emplace_back(expandable->Flag(), row->Children.size());
    }
    // In order: the link to its own page and the one to the internal form can fold out but have no
    // children, the link to form 2 holds that form's one number, and the plain number cannot fold
    // out.
    EXPECT_THAT(rows, ElementsAre(std::pair(true, 0u), std::pair(true, 0u), std::pair(true, 1u), std::pair(false, 0u)));
}

TEST_F(PinlistTest, RemovingKeepsTheOrderAndTheOpenFavouritesTabFollows) {
    EnterSetup();
    Press(SCAN_LEFT);
    SavePicture("favourites_tab");
    const std::vector<std::string> before = Favourites();
    Press(SCAN_F3);
    Click(before[2]);
    Press(SCAN_DELETE);
    EXPECT_EQ(Focused(), before[1]);
    ClickRightEnd(before[0]);
    EXPECT_EQ(Focused(), before[1]);

    // Index 2 went by the Delete key and index 0 by the click, so of ten favourites eight are
    // left: 1, then 3 to 9.
    std::vector<std::string> expected(before.begin() + 3, before.end());
    expected.insert(expected.begin(), before[1]);
    EXPECT_EQ(Favourites(), expected);
    Press(SCAN_ESC);
    EXPECT_FALSE(Shows(before[0]));
    EXPECT_TRUE(Shows(before[1]));
}

TEST_F(PinlistTest, AQuestionDeepInTheTreeIsPinnedByMouseAndF4LeadsToIt) {
    OpenPinlist();
    Click("Delete All");
    EXPECT_FALSE(Shows("User Password"));
    // This button under the tree unfolds all of it, and folds it again when it is clicked once
    // more. It is hit by position, so a change of layout breaks the click.
    Click(245, 641);
    EXPECT_TRUE(Shows("collapse all"));
    const UI_RECT row = Find("User Password").Widget->GetContentNode()->GetBounds();
    Click(row.Right - 10, row.Top + 12);
    EXPECT_THAT(Favourites(), ElementsAre("User Password"));
    SavePicture("pinlist_pinned");

    Click("User Password");
    Press(SCAN_F4);
    EXPECT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    EXPECT_THAT(Texts(), Contains("Main\\Security"));
    EXPECT_EQ(Focused(), "User Password");
}

TEST_F(PinlistTest, TheTreeIsPagedByItsButtonsAndTabReachesEveryPart) {
    OpenPinlist();
    Click("Advanced");
    const std::string first = Focused();
    // The node is kept across the clicks below, so unfolding, paging and folding must move the row
    // and not build it anew.
    const CViewNode* first_row = Find(first).Node();
    const int top = first_row->GetAbsoluteY();
    Click(245, 641);
    Click(203, 641);
    SavePicture("pinlist_paged");
    EXPECT_LT(first_row->GetAbsoluteY(), top - 400);
    Click(245, 641);
    EXPECT_EQ(first_row->GetAbsoluteY(), top);

    std::vector<std::string> stops;
    for (int step = 0; step < 7; ++step) {
        Press(CHAR_TAB);
        stops.push_back(Focused());
    }
    EXPECT_THAT(stops,
                ElementsAre(Favourites()[0], "Recover Default", "Delete All", "Exit (ESC)", "Advanced", first, ""));
}

}  // namespace
