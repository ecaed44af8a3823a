#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/print.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/edit_dialog.h"
#include "setup/questions/change_log.h"
#include "setup/questions/page_lookup.h"
#include "string_ids.h"
#include "tests/support/setup_test.h"
#include "tests/support/test_formset.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/button.h"
#include "ui/controls/picker.h"
#include "ui/text/text_element.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

// Each question's id is also its place in the driver's buffer.
enum Question : UINT16 { kMode = 1, kFlag = 2, kWideChoice = 4, kWideHex = 8, kCounter = 16, kName = 24, kSecret = 40 };
constexpr EFI_QUESTION_ID kAction = 99;

// Another driver's formset, which setup lists under Advanced.
class DriverFormsTest : public SetupTest {
protected:
    EFI_STRING_ID Text(std::u16string text) {
        texts_.push_back(std::move(text));
        return static_cast<EFI_STRING_ID>(TestFormSet::kFirstText + texts_.size() - 1);
    }

    template <typename... Operands>
    Ifr Ask(EFI_IFR_OPCODE code, std::u16string prompt, UINT16 id, const Operands&... operands) {
        const bool stored = id < driver.buffer.size();
        return ifr::Op(code, Text(std::move(prompt)), UINT16{0}, id, stored ? ifr::kBufferId : UINT16{0},
                       stored ? id : kNoVarOffset, EFI_IFR_FLAG_CALLBACK, operands...);
    }

    template <typename Value>
    Ifr OneOf(std::u16string prompt, UINT16 id, Value first, int count) {
        constexpr UINT8 kSize = std::countr_zero(sizeof(Value));
        Ifr options;
        for (int n = 0; n < count; ++n) {
            options = options + ifr::Op(EFI_IFR_ONE_OF_OPTION_OP, Text(Format(u"Option %d", n)), UINT8{0}, kSize,
                                        static_cast<Value>(first + n));
        }
        return Ask(EFI_IFR_ONE_OF_OP, std::move(prompt), id, kSize, Value{}, Value{}, Value{})[options];
    }

    Ifr Wide(std::u16string prompt, UINT16 id, UINT8 display) {
        return Ask(EFI_IFR_NUMERIC_OP, std::move(prompt), id, static_cast<UINT8>(EFI_IFR_TYPE_NUM_SIZE_64 | display),
                   UINT64{0}, ~UINT64{0}, UINT64{1});
    }

    Ifr ActionRow() { return Ask(EFI_IFR_ACTION_OP, u"Do It", kAction, UINT16{0}); }

    void OpenForm(const Ifr& body) {
        driver.Publish(ifr::Form(1, body), texts_);
        EnterSetup();
        Open({"Advanced"});
        Press(SCAN_END);
        Press(kEnter);
    }

    // Runs `code` inside the driver's callback.
    void WhenActivated(std::function<void()> code) {
        OnChanging([code](const TestFormSet::Call&) { return code(), EFI_SUCCESS; });
        Press(kEnter);
    }

    void OnChanging(std::function<EFI_STATUS(const TestFormSet::Call&)> handler) {
        driver.on_callback = [handler](const TestFormSet::Call& call) {
            return call.action == EFI_BROWSER_ACTION_CHANGING ? handler(call) : EFI_UNSUPPORTED;
        };
    }

    TestFormSet driver;
    std::vector<std::u16string> texts_;
};

TEST_F(DriverFormsTest, EveryKindOfValueReachesItsDriver) {
    Store(driver.buffer, kCounter, ~UINT64{0});
    Store(driver.buffer, kWideChoice, UINT32{0xDEAD0000});
    OpenForm(OneOf(u"Mode", kMode, UINT8{10}, 12) + OneOf(u"Wide", kWideChoice, UINT32{0x10000}, 2) +
             Ask(EFI_IFR_CHECKBOX_OP, u"Flag", kFlag, UINT8{0}) + Wide(u"Hex", kWideHex, UI_BASE_HEX) +
             Wide(u"Count", kCounter, UI_BASE_UNSIGNED) +
             Ask(EFI_IFR_STRING_OP, u"Name", kName, UINT8{0}, UINT8{4}, UINT8{0}));
    EXPECT_EQ(ValueOf("Count"), "18446744073709551615");

    Press(kEnter);
    Press(SCAN_DOWN, 2);
    SavePicture("drop_down");
    Press(kEnter);
    for (const Key key : {kEnter, Key(SCAN_DOWN), Key(SCAN_ESC), kEnter, kEnter}) {
        Press(key);
    }
    EXPECT_EQ(ValueOf("Mode"), "Option 2");
    Select("Flag");
    Press(kEnter);
    Enter("Hex", u"20000000000001");
    Enter("Name", u"a-b+c");
    EXPECT_EQ(ValueOf("Name"), "a-b+");
    SavePicture("driver_form");

    EXPECT_EQ(driver.buffer[kMode], 0);
    Press(SCAN_F10);
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"Mode [Option 0]->[Option 2]", "Flag [Disabled]->[Enabled]",
                                                "Hex [0]->[20000000000001]", "Name []->[a-b+]"}));
    Press(SCAN_ESC);
    SaveAndReset();
    EXPECT_EQ(driver.buffer[kMode], 12);
    EXPECT_EQ(driver.buffer[kFlag], 1);
    EXPECT_EQ(Load<UINT32>(driver.buffer, kWideChoice), 0x10000u) << "repaired over its whole width";
    EXPECT_EQ(Load<UINT64>(driver.buffer, kWideHex), 0x20000000000001u);
    EXPECT_EQ(LoadString16(Tail(driver.buffer, kName)), u"a-b+");
}

// A signed number is logged as the page shows it, not as the bytes that hold it.
TEST_F(DriverFormsTest, TheChangeLogShowsASignedNumberWithItsSign) {
    OpenForm(Ask(EFI_IFR_NUMERIC_OP, u"Offset", kMode, UINT8{EFI_IFR_TYPE_NUM_SIZE_8 | EFI_IFR_DISPLAY_INT_DEC},
                 static_cast<UINT8>(-5), UINT8{5}, UINT8{1}));
    const CONTROL_INFO& offset = *FindPageByKeyAndGuid(1, driver.guid)->Controls.front();
    const INT8 changed = -3;
    SetCachedValue(offset.VariableIndex, offset.VarOffset, sizeof(changed), &changed);
    EXPECT_THAT(BuildChangeLog(), ElementsAre(u"Offset [0]->[-3]"));
}

TEST_F(DriverFormsTest, AChangeWhosePromptCannotBeReadIsNotLogged) {
    constexpr EFI_STRING_ID kMissingText = 0x7FFF;
    const auto number = [](EFI_STRING_ID prompt, UINT16 id) {
        return ifr::Op(EFI_IFR_NUMERIC_OP, prompt, UINT16{0}, id, ifr::kBufferId, id, EFI_IFR_FLAG_CALLBACK,
                       UINT8{EFI_IFR_TYPE_NUM_SIZE_8 | EFI_IFR_DISPLAY_UINT_DEC}, UINT8{0}, UINT8{20}, UINT8{1});
    };
    OpenForm(number(kMissingText, kMode) + number(Text(u"  Count"), kCounter));
    for (const CONTROL_INFO* control : FindPageByKeyAndGuid(1, driver.guid)->Controls) {
        const UINT8 changed = 7;
        SetCachedValue(control->VariableIndex, control->VarOffset, sizeof(changed), &changed);
    }
    EXPECT_THAT(BuildChangeLog(), ElementsAre(u"Count [0]->[7]"));
}

TEST_F(DriverFormsTest, ARefusedChangeShowsTheOldValue) {
    OpenForm(OneOf(u"Mode", kMode, UINT8{0}, 3) + Wide(u"Count", kCounter, UI_BASE_UNSIGNED) +
             Ask(EFI_IFR_PASSWORD_OP, u"Secret", kSecret, UINT16{1}, UINT16{8}));
    OnChanging([](const TestFormSet::Call&) { return EFI_ACCESS_DENIED; });
    Choose("Mode", "Option 1");
    EXPECT_EQ(ValueOf("Mode"), "Option 0");
    Enter("Count", u"7");
    EXPECT_EQ(ValueOf("Count"), "0");

    Open({"Secret"});
    Type(u"pw\rpw\r\r");
    EXPECT_TRUE(Shows("Invalid Password"));
    Press(kEnter);
    EXPECT_FALSE(Shows("Enter Current Password")) << "still no password";
}

TEST_F(DriverFormsTest, ConditionsFollowEachChange) {
    OpenForm(OneOf(u"Mode", kMode, UINT8{0}, 3) +
             ifr::Op(EFI_IFR_SUPPRESS_IF_OP)[ifr::Is(kMode, 1) + Wide(u"Hex", kWideHex, UI_BASE_HEX)] +
             ifr::Op(EFI_IFR_GRAY_OUT_IF_OP)[ifr::Is(kMode, 1) + Wide(u"Count", kCounter, UI_BASE_UNSIGNED)] +
             ActionRow());
    Press(u'+');
    EXPECT_FALSE(Shows("Hex"));
    EXPECT_TRUE(Shows("Count"));
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), "Do It");
    Choose("Mode", "Option 2");
    Click("Count");
    EXPECT_EQ(Focused(), "Count");
    Press(SCAN_UP);
    EXPECT_EQ(Focused(), "Hex");
}

TEST_F(DriverFormsTest, ARefreshedQuestionFollowsItsStorageExceptUnderAnOpenList) {
    OpenForm(OneOf(u"Mode", kMode, UINT8{0}, 3) +
             Wide(u"Count", kCounter, UI_BASE_UNSIGNED)[ifr::Op(EFI_IFR_REFRESH_OP, UINT8{1})]);
    driver.buffer[kCounter] = 5;
    machine.processor.RunFor(2s);
    EXPECT_EQ(ValueOf("Count"), "5");
    Press(kEnter);
    driver.buffer[kCounter] = 6;
    machine.processor.RunFor(2s);
    EXPECT_EQ(ValueOf("Count"), "5");
    Press(SCAN_ESC);
    machine.processor.RunFor(2s);
    EXPECT_EQ(ValueOf("Count"), "6");
}

TEST_F(DriverFormsTest, MessageBoxesGiveTheirAnswers) {
    OpenForm(ActionRow());
    UINT8 answer = kNoButton;
    WhenActivated([&] { PostManager().DisplayMsgBox(u"Title", u"Message", MSGBOX_TYPE_OK, &answer); });
    EXPECT_THAT(Texts(), ElementsAre("Title", "Message", "Ok"));
    EXPECT_EQ(Find("Ok").Node()->GetAbsoluteX(), 480);
    Press(kEnter);
    EXPECT_EQ(answer, kFirstButton);

    WhenActivated([&] { PostManager().DisplayMsgBox(u"Title", nullptr, MSGBOX_TYPE_YES_NO, &answer); });
    EXPECT_EQ(Find("Yes").Node()->GetAbsoluteX(), 520);
    Click("No");
    EXPECT_EQ(answer, kSecondButton);
    EXPECT_EQ(Focused(), "Do It");

    // Setup's own callers name the title, and the message too, by its string.
    EFI_STATUS status = EFI_NOT_READY;
    WhenActivated([&] { status = GuiMessageBoxIdText(kStrError, u"By text", MSGBOX_TYPE_OK_CANCEL, &answer); });
    EXPECT_THAT(Texts(), ElementsAre("ERROR", "By text", "Ok", "Cancel"));
    EXPECT_EQ(Find("Cancel").Node()->GetAbsoluteX(), 660);
    Click("Ok");
    EXPECT_EQ(std::pair(status, answer), std::pair(EFI_SUCCESS, kFirstButton));
    WhenActivated([&] { status = GuiMessageBoxIds(kStrError, kStrNoValidFile, MSGBOX_TYPE_OK, nullptr); });
    EXPECT_TRUE(Shows("No Valid File Available in the Selected File System"));
    Press(kEnter);
    EXPECT_EQ(status, EFI_SUCCESS);
}

TEST_F(DriverFormsTest, ThePopupListReportsTheCallersIndex) {
    const EFI_STRING_ID twin = Text(u"Twin");
    OpenForm(ActionRow());
    MENU_ITEM items[3]{};
    items[0].Kind = MENU_ITEM_HIDDEN_HOT_KEY;
    items[0].StringId = items[1].StringId = items[2].StringId = twin;
    UINT16 selection = 77;
    EFI_STATUS status = EFI_NOT_READY;
    const auto popup = [&](UINT16 count, UINT16 title = 0) {
        WhenActivated([&, count, title] {
            status = PostManager().DisplayPopupMenu(driver.handle, title, 0, items, count, &selection);
        });
    };

    popup(1);
    EXPECT_TRUE(Shows("No Valid File Available in the Selected File System"));
    EXPECT_EQ(std::pair(status, selection), std::pair(EFI_UNSUPPORTED, UINT16{77}));
    Press(kEnter);

    popup(3);
    EXPECT_THAT(Texts(), ElementsAre("Twin", "Twin", "Ok", "Cancel"));
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_EQ(std::pair(status, selection), std::pair(EFI_SUCCESS, UINT16{2}));

    // Without a title of its own the list is taken for one of files.
    popup(3, kNoString);
    EXPECT_THAT(Texts(), ElementsAre("Select a File System", "Twin", "Twin", "Ok", "Cancel"));
    SavePicture("popup_list");
    Click("Ok");
    EXPECT_EQ(status, EFI_UNSUPPORTED);
}

TEST_F(DriverFormsTest, ProgressStopsShortOfAHundred) {
    OpenForm(ActionRow());
    std::vector<std::string> seen;
    WhenActivated([&] {
        void* box = nullptr;
        const auto progress = [&](UINT8 action, UINTN percent, void** handle) {
            return PostManager().DisplayProgress(action, u"Erasing", u"Please wait.", nullptr, percent, handle,
                                                 nullptr);
        };
        progress(PROGRESS_BOX_OPEN, 0, &box);
        EXPECT_EQ(progress(PROGRESS_BOX_UPDATE, 1, nullptr), EFI_UNSUPPORTED);
        for (const UINTN percent : {42, 100, 250, 100, 100, 100}) {
            progress(PROGRESS_BOX_UPDATE, percent, &box);
            seen.push_back(Texts().back());
            SavePicture(Format("progress_%d", percent));
        }
        EXPECT_EQ(pointer->speed, kPointerSpeedFrozen);
        progress(PROGRESS_BOX_CLOSE, 0, &box);
    });
    EXPECT_THAT(seen, ElementsAre("Progress: 42%", "Progress: 99%", "Progress: 99%.", "Progress: 99%..",
                                  "Progress: 99%...", "Progress: 99%"));
    EXPECT_EQ(pointer->speed, kPointerSpeedNormal);
    EXPECT_EQ(Focused(), "Do It");
}

// The search walks the board's own pages by their links. Another driver's formset hangs from a template, which it
// passes over.
TEST_F(DriverFormsTest, TheSearchKeepsToTheBoardsOwnPages) {
    OpenForm(OneOf(u"Outlying Knob", kMode, UINT8{0}, 2));
    ASSERT_TRUE(Shows("Outlying Knob"));
    Press(SCAN_F9);
    Type(u"outlying");
    Press(kEnter);
    EXPECT_TRUE(Shows("Your Search 'OUTLYING' did not match any results."));
}

// Another formset may use the board's form ids; the pages that setup itself shows stay the board's.
TEST_F(DriverFormsTest, TheBoardsPagesAreFoundByTheirFormIdsWhateverElseUsesThem) {
    driver.Publish(ifr::Form(kStartTabForm, OneOf(u"Lookalike", kMode, UINT8{0}, 2)), texts_);
    EnterSetup();
    for (const EFI_FORM_ID form : {kRootForm, kStartTabForm}) {
        const PAGE_INFO* page = FindPageByKey(form);
        ASSERT_NE(page, nullptr) << form;
        EXPECT_EQ(GetPageFormSet(*page).Guid, kBoardFormSetGuid) << form;
    }
}

// The processor vendor's formset is walked from its own root. Its favourites and internal pages are passed over as
// the board's are, though they are not the board's, by the search and by the log of changes alike.
TEST_F(DriverFormsTest, TheSearchAndTheChangeLogPassOverFavouritesAndInternalPagesOfAnyFormSet) {
    constexpr UINT16 kProcessorRoot = 0x7000;
    driver.guid = Guid("B04535E3-3004-4946-9EB7-149428983053");
    const Ifr links = Ask(EFI_IFR_REF_OP, u"To Favourites", 100, UINT16{10002}) +
                      Ask(EFI_IFR_REF_OP, u"To Internal", 101, UINT16{10004}) +
                      Ask(EFI_IFR_REF_OP, u"To Tuning", 102, UINT16{10003});
    const Ifr pinned = OneOf(u"Outlying Pinned Knob", kMode, UINT8{0}, 2);
    const Ifr internal = OneOf(u"Outlying Internal Knob", kFlag, UINT8{0}, 2);
    const Ifr tuning = OneOf(u"Outlying Tuning Knob", kWideChoice, UINT8{0}, 2);
    driver.Publish(ifr::Form(kProcessorRoot, links) + ifr::Form(10002, pinned) + ifr::Form(10004, internal) +
                       ifr::Form(10003, tuning),
                   texts_);
    EnterSetup();
    Press(SCAN_F9);
    Type(u"outlying");
    Press(kEnter);
    EXPECT_TRUE(Shows("Outlying Tuning Knob"));
    EXPECT_FALSE(Shows("Outlying Pinned Knob"));
    EXPECT_FALSE(Shows("Outlying Internal Knob"));

    for (const EFI_FORM_ID form : {10002, 10004, 10003}) {
        const CONTROL_INFO& knob = *FindPageByKeyAndGuid(form, driver.guid)->Controls.front();
        const UINT8 changed = 1;
        SetCachedValue(knob.VariableIndex, knob.VarOffset, sizeof(changed), &changed);
    }
    const std::vector<std::u16string> lines = BuildChangeLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(ToUtf8(lines[0]), testing::StartsWith("Outlying Tuning Knob ["));
}

TEST_F(DriverFormsTest, TheEditBoxChangesItsBufferOnlyOnOk) {
    const EFI_STRING_ID title = Text(u"File name");
    OpenForm(ActionRow());
    CHAR16 buffer[5] = u"ab";
    const auto edit = [&] { GuiEditBox(driver.handle, title, title, buffer, 4); };
    WhenActivated(edit);
    EXPECT_TRUE(Shows("File name"));
    Type(u"x");
    Press(SCAN_ESC);
    EXPECT_EQ(ToUtf8(buffer), "ab");
    WhenActivated(edit);
    Type(u"cde");
    SavePicture("edit_box");
    Click("Ok");
    EXPECT_EQ(ToUtf8(buffer), "abcd");
}

TEST_F(DriverFormsTest, TheEditBoxTakesOverTheCallersTextsUpToTheLongestString) {
    const EFI_STRING_ID message = Text(std::u16string(1100, u'w'));
    OpenForm(ActionRow());
    CHAR16 buffer[2] = u"";
    WhenActivated([&] { GuiEditBox(driver.handle, message, message, buffer, 1); });
    EXPECT_EQ(GetHiiString(kEngineStrings, kStrEditBoxMessage), std::u16string(1023, u'w'));
    Press(SCAN_ESC);
}

TEST_F(DriverFormsTest, AStringThatACallbackChangesIsReadAgainEvenWhileStringsAreReused) {
    OpenForm(ActionRow());
    const EFI_STRING_ID prompt = TestFormSet::kFirstText;
    const HiiStringReuse reuse;
    ASSERT_EQ(GetHiiString(driver.handle, prompt), u"Do It");
    WhenActivated([&] { gHiiString->SetString(gHiiString, driver.handle, prompt, "en-US", u"Done", nullptr); });
    EXPECT_EQ(GetHiiString(driver.handle, prompt), u"Done");
}

TEST_F(DriverFormsTest, TheOpenPageFollowsItsFormSet) {
    const Ifr action = ActionRow();
    const Ifr added = Wide(u"Added", kCounter, UI_BASE_UNSIGNED);
    OpenForm(action);
    // With another number of rows the form comes back as a new page, which opens on its first row.
    WhenActivated([&] { driver.Update(ifr::Form(1, added + action)); });
    EXPECT_TRUE(Shows("Added"));
    EXPECT_EQ(Focused(), "Added");

    WhenActivated([&] { driver.Withdraw(); });
    EXPECT_FALSE(Shows("Do It"));
    EXPECT_TRUE(Shows("Trusted Computing"));
}

// The open page is built again for a change of its own forms, not for one of another driver's, whose rows it lacks.
TEST_F(DriverFormsTest, TheOpenPageIsBuiltAgainOnlyForAChangeOfItsOwnForms) {
    TestFormSet other(2);
    const auto other_form = [](EFI_STRING_ID prompt) {
        return ifr::Form(1, ifr::Op(EFI_IFR_ACTION_OP, prompt, EFI_STRING_ID{0}, EFI_QUESTION_ID{1}, UINT16{0},
                                    kNoVarOffset, UINT8{0}, EFI_STRING_ID{0}));
    };
    other.Publish(other_form(TestFormSet::kFirstText), {u"Elsewhere", u"Elsewhere Too"});
    const Ifr action = ActionRow();
    const Ifr count = Wide(u"Count", kCounter, UI_BASE_UNSIGNED);
    const Ifr renamed = Wide(u"Renamed", kCounter, UI_BASE_UNSIGNED);
    OpenForm(action + count);
    ASSERT_EQ(Focused(), "Do It");
    const ItemRef built(const_cast<SETUP_ITEM*>(&Find("Do It")));

    WhenActivated([&] { other.Update(other_form(TestFormSet::kFirstText + 1)); });
    EXPECT_EQ(&Find("Do It"), built.get());
    WhenActivated([&] { other.Withdraw(); });
    EXPECT_EQ(&Find("Do It"), built.get());
    EXPECT_EQ(Focused(), "Do It");
    EXPECT_TRUE(Shows("Count"));

    // With as many rows the form keeps its page, which shows the new ones.
    WhenActivated([&] { driver.Update(ifr::Form(1, action + renamed)); });
    EXPECT_TRUE(Shows("Renamed"));
    EXPECT_FALSE(Shows("Count"));
    EXPECT_NE(&Find("Do It"), built.get());
    EXPECT_EQ(Focused(), "Do It");

    // The page that lists the formsets shows one that comes while it is open. Each is titled by its first text.
    Press(SCAN_ESC);
    const auto listed = [] { return std::ranges::count(Texts(), std::string("English")); };
    const auto before = listed();
    TestFormSet third(3);
    third.Publish(other_form(TestFormSet::kFirstText), {u"Third"});
    Settle();
    EXPECT_EQ(listed(), before + 1);
    third.Withdraw();
    Settle();
    EXPECT_EQ(listed(), before);
}

// The pop-up is taller than the closed row: opened on the last row of a long page it would reach below the view, and
// the fields being edited with it.
TEST_F(DriverFormsTest, APickerOpenedOnThePagesLastRowIsScrolledIntoView) {
    Ifr rows;
    for (UINT16 n = 0; n < 30; ++n) {
        rows = rows + Ask(EFI_IFR_CHECKBOX_OP, Format(u"Flag %d", n), static_cast<UINT16>(kMode + n), UINT8{0});
    }
    OpenForm(rows + Ask(EFI_IFR_DATE_OP, u"Date", UINT16{200}, QF_STORAGE_TIME));
    Press(SCAN_END);
    ASSERT_EQ(Focused(), "Date");
    const SETUP_ITEM& row = *Find("Date").Parent;
    const auto* picker = row.Children.back()->WidgetAs<CPicker>();
    const UI_RECT view = FindAncestorElement<CVerticalListContainer>(row.Node())->GetViewportNode()->GetBounds();
    ASSERT_LE(picker->GetNode()->GetBounds().Bottom, view.Bottom);

    Press(kEnter);
    ASSERT_TRUE(picker->IsOpen());
    SavePicture("date_picker_last_row");
    EXPECT_GE(picker->GetNode()->GetBounds().Top, view.Top);
    EXPECT_LE(picker->GetField(0).GetNode()->GetBounds().Bottom, view.Bottom);
    EXPECT_LE(picker->GetButtons(CPicker::GROUP_SET)[0]->GetNode()->GetBounds().Bottom, view.Bottom);
}

// As a driver's text popup does: it draws on the screen and puts the cursor back as it found it.
TEST_F(DriverFormsTest, WhatADriverDrawsItselfIsPaintedOver) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console = machine.console;
    console.EnableCursor(&console, true);
    OpenForm(ActionRow());
    EXPECT_FALSE(console.Mode->CursorVisible);
    const size_t red_before = machine.display.CountPixels(0xFF0000);
    WhenActivated([&] {
        EFI_GRAPHICS_OUTPUT_BLT_PIXEL red{.Red = 0xFF};
        EFI_GRAPHICS_OUTPUT_PROTOCOL& screen = machine.display;
        screen.Blt(&screen, &red, EfiBltVideoFill, 0, 0, 100, 90, 300, 20, 0);
    });
    EXPECT_EQ(machine.display.CountPixels(0xFF0000), red_before);
    EXPECT_EQ(Focused(), "Do It");
}

// Leaving setup is asked; leaving the form itself is left to the engine, and the page stays.
TEST_F(DriverFormsTest, ADriverCanAskToLeaveSetupButItsPageStays) {
    OpenForm(ActionRow());
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    OnChanging([&](const TestFormSet::Call& call) { return *call.request = request, EFI_SUCCESS; });
    Press(kEnter);
    EXPECT_TRUE(Shows("Quit without saving?"));
    Press(SCAN_ESC);
    for (const EFI_BROWSER_ACTION_REQUEST leave :
         {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT}) {
        request = leave;
        Press(kEnter);
        EXPECT_FALSE(Shows("Trusted Computing"));
        EXPECT_FALSE(Shows("Quit without saving?"));
        EXPECT_EQ(Focused(), "Do It");
    }
}

TEST_F(DriverFormsTest, SendFormShowsTheCallersFormsAnyNumberOfTimes) {
    const Ifr form = ifr::Form(1, OneOf(u"Mode", kMode, UINT8{0}, 3));
    driver.Publish(form, texts_);
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    const POST_MANAGER_PROTOCOL engine_slots = PostManager();
    // The caller's flow goes on in its own state, not in that of the setup that has closed.
    const POST_STATE caller_state = gPostState;
    ASSERT_NE(caller_state, POST_STATE_GRAPHICAL_SETUP);
    for (const UINT8 expected : {1, 2}) {
        machine.processor.Start([&] {
            EXPECT_EQ(gFormBrowser2.SendForm(&gFormBrowser2, &driver.handle, 1, nullptr, 0, nullptr, nullptr),
                      EFI_SUCCESS);
        });
        WaitForPage();
        EXPECT_THAT(Texts(), Not(Contains("Main")));
        EXPECT_NE(PostManager().DisplayMsgBox, engine_slots.DisplayMsgBox);
        Press(u'+');
        AskSaveAndExit();
        Press(kEnter);
        ASSERT_TRUE(machine.processor.RunToEnd());
        EXPECT_EQ(driver.buffer[kMode], expected);
        EXPECT_TRUE(Equal(BytesOf(PostManager()), BytesOf(engine_slots)));
        EXPECT_EQ(gPostState, caller_state);
    }
}

}  // namespace
