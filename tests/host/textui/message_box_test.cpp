/*
 * Shows message, progress and information boxes through PostManager() and checks their drawing,
 * the answer they return and what closing them does to the screen. A box that waits for a key
 * blocks its caller, so a test either queues the keys first and calls directly, or uses Start,
 * looks at the drawn box and then presses keys. The fixture's members button and key receive the
 * results and keep them between calls, which several tests use to prove that something was not
 * written. Tests that need the graphical setup change gPostState and plug in a RepaintCounter for
 * their own duration.
 */
#include "textui/popups/message_box.h"

#include <string_view>

#include "engine/delegates.h"
#include "platform/scope.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "tests/support/repaint_counter.h"
#include "textui/popups/post_popups.h"

namespace {

// Stored in a result before a call, so that a box which writes no answer can be told from one that
// writes a button number.
constexpr UINT8 kUntouched = 0xAA;

class MessageBoxTest : public TextScreenTest {
protected:
    void StartYesNo(const CHAR16* message = u"Continue?") {
        // The capture copies the pointer, not the text, so a message passed in must live until the
        // box has been closed.
        Start([=, this] { status = PostManager().DisplayMsgBox(u"Test", message, MSGBOX_TYPE_YES_NO, &button); });
    }

    EFI_STATUS ShowEx(UINT8 type, std::vector<UINT16> buttons = {}, std::vector<POPUP_HOT_KEY> hot_keys = {},
                      UINT32 category = 0) {
        // The button is reset for each call but the key is not: after a second call it still shows
        // what the first one stored unless the box wrote it again.
        button = kUntouched;
        return PostManager().DisplayMsgBoxEx(u"Title", u"Message", u"Legend", category, type, buttons.data(),
                                             static_cast<UINT16>(buttons.size()), hot_keys.data(),
                                             static_cast<UINT16>(hot_keys.size()), &button, &key);
    }

    EFI_STATUS status = EFI_NOT_STARTED;
    UINT8 button = kUntouched;
    POPUP_HOT_KEY key{};
};

TEST_F(MessageBoxTest, Layout) {
    StartYesNo();
    // The message of 9 needs a blank and a border on either side, which makes 13 columns, and (100
    // - 13) / 2 gives column 43. Seven rows on a screen of 31 start at row 12.
    EXPECT_TRUE(Shows(43, 12, u"┌─── Test ──┐", 0x1F));
    EXPECT_TRUE(Shows(43, 14, u"│ Continue? │"));
    EXPECT_TRUE(Shows(43, 16, u"├───────────┤"));
    EXPECT_TRUE(Shows(45, 17, u"Yes", 0x0F));
    EXPECT_TRUE(Shows(49, 17, u"No", 0x1F));
    EXPECT_TRUE(Shows(43, 18, u"└───────────┘"));
    // The shadow reaches one row below the box and two columns past its right border, which stands
    // in column 55.
    EXPECT_TRUE(Shows(57, 19, u" ", 0x00));
    Press({kEnter});
    EXPECT_EQ(status, EFI_SUCCESS);
}

TEST_F(MessageBoxTest, Answers) {
    // Two Rights stop at the second button, where wrapping would lead back to 0. In the same way
    // the surplus Left stays on the first, and the "x" is ignored. Escape answers with the second
    // button.
    const std::pair<std::vector<Key>, UINT8> cases[] = {{{kEnter}, 0},
                                                        {{SCAN_RIGHT, SCAN_RIGHT, kEnter}, 1},
                                                        {{SCAN_RIGHT, SCAN_LEFT, SCAN_LEFT, u'x', kEnter}, 0},
                                                        {{SCAN_ESC}, 1}};
    for (const auto& [keys, answer] : cases) {
        std::ranges::for_each(keys, [this](Key stroke) { machine.keyboard.Press(stroke); });
        EXPECT_EQ(PostManager().DisplayMsgBox(u"Test", u"Continue?", MSGBOX_TYPE_YES_NO, &button), EFI_SUCCESS);
        EXPECT_EQ(button, answer);
    }
}

TEST_F(MessageBoxTest, ATitleWithALineBreakStaysOnTheBorder) {
    Start([this] { PostManager().DisplayMsgBox(u"Two\r\nlines", u"Continue?", MSGBOX_TYPE_OK, &button); });
    EXPECT_TRUE(machine.console.Shows(u"┌ Two lines ─┐")) << Narrow(machine.console.Text());
    for (size_t row = 0; row < machine.console.size().rows; ++row) {
        // A carriage return that reached the console would put the rest of the title at the left
        // edge, so column 0 has to be blank on every row.
        EXPECT_EQ(machine.console.TextAt(0, row, 1), u" ") << row;
    }
    Press({kEnter});
}

TEST_F(MessageBoxTest, TheSameBoxIsVisibleAgainAfterTheScreenWasCleared) {
    // Both rounds are alike on purpose: the second box has the same text in the same place and
    // must be written all the same.
    for (const POST_STATE state : {POST_STATE_BOOTING, POST_STATE_BOOTING}) {
        gPostState = state;
        StartYesNo();
        EXPECT_TRUE(Shows(45, 14, u"Continue?"));
        Press({kEnter});
    }
}

// Setup gets its pictures back by painting them again; elsewhere the box stays until something draws over it.
TEST_F(MessageBoxTest, OnlySetupGetsItsScreenBack) {
    RepaintCounter setup;
    const ScopedValue plugged(gGraphicalSetup, static_cast<GraphicalSetupDelegate*>(&setup));
    for (const POST_STATE state : {POST_STATE_GRAPHICAL_SETUP, POST_STATE_BOOT_MANAGER}) {
        gPostState = state;
        machine.keyboard.Type({kEnter});
        RunMessageBox(kInvalidPasswordMessage, MSGBOX_TYPE_OK);
        EXPECT_TRUE(machine.console.Shows(u"Invalid Password"));
        // The count reaches 1 in the setup round and has to stay there in the boot manager round.
        EXPECT_EQ(setup.repaints, 1) << state;
    }
}

TEST_F(MessageBoxTest, AMessageTallerThanTheScreenKeepsItsTitleAndButtons) {
    // Without a single blank the text has to be broken inside the word. The buttons on row 28
    // leave row 29 for the lower border.
    const std::u16string message(5000, u'w');
    StartYesNo(message.c_str());
    EXPECT_TRUE(Shows(47, 0, u" Test "));
    EXPECT_TRUE(Shows(27, 27, u"├───"));
    EXPECT_TRUE(Shows(40, 28, u"Yes"));
    Press({kEnter});
}

TEST_F(MessageBoxTest, CustomButtonsAreAllReadableAndDoNotWrap) {
    Start([this] { ShowEx(MSGBOX_TYPE_CUSTOM, {kStrYes, kStrNo, kStrOk, kStrCancel}, {}, kMsgBoxClearScreen | 3); });
    EXPECT_TRUE(Shows(30, 17, u"│  Yes        No        Ok      Cancel │", 0x2F));
    // Four strokes on four buttons would wrap to 0; the focus stays on the last one, 3.
    Press({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT, kEnter});
    EXPECT_EQ(button, 3);
}

TEST_F(MessageBoxTest, BadArgumentsDrawNothing) {
    machine.console.calls = 0;
    EXPECT_EQ(PostManager().DisplayMsgBox(u"T", u"M", MSGBOX_TYPE_CUSTOM, &button), EFI_INVALID_PARAMETER);
    // This has to be checked before ShowEx runs, as that overwrites the button.
    EXPECT_EQ(button, kNoButton);
    EXPECT_EQ(ShowEx(MSGBOX_TYPE_CUSTOM), EFI_INVALID_PARAMETER);
    // Four buttons are accepted in the test above, so five is the first number that is too many.
    EXPECT_EQ(ShowEx(MSGBOX_TYPE_CUSTOM, std::vector<UINT16>(5, kStrOk)), EFI_UNSUPPORTED);
    EXPECT_EQ(machine.console.calls, 0U);
}

TEST_F(MessageBoxTest, HotKeysAndAnyKeyEndTheBoxWithoutAButton) {
    const std::vector<POPUP_HOT_KEY> hot_keys = {{SCAN_F1, 0, 0}, {SCAN_F2, 0, 0}, {SCAN_ESC, 0, 0}};
    // Neither the plain letter nor F1 with Alt held matches a hot key, as the entry for F1 asks
    // for no modifier. F2 is the first stroke to end the box.
    machine.keyboard.Type({u'x', {SCAN_F1, EFI_LEFT_ALT_PRESSED}, SCAN_F2});
    EXPECT_EQ(ShowEx(MSGBOX_TYPE_OK, {}, hot_keys), EFI_SUCCESS);
    EXPECT_EQ(key.ScanCode, SCAN_F2);
    EXPECT_EQ(button, kUntouched);

    machine.keyboard.Type({SCAN_ESC});
    ShowEx(MSGBOX_TYPE_OK, {}, hot_keys);
    // Escape is in the list too, but the box takes it as its own answer: the key is still F2 from
    // the call before, and the second button is reported although the box has only one.
    EXPECT_EQ(key.ScanCode, SCAN_F2);
    EXPECT_EQ(button, kSecondButton);

    machine.keyboard.Type(u"x");
    EXPECT_EQ(ShowEx(MSGBOX_TYPE_NONE), EFI_SUCCESS);
    EXPECT_EQ(button, kUntouched);
    EXPECT_TRUE(machine.console.Shows(u"└─ Legend ┘"));
}

TEST_F(MessageBoxTest, OnlyALegendWiderThanTheBoxWidensIt) {
    const auto show = [this](const CHAR16* legend) {
        machine.keyboard.Type(u"x");
        return PostManager().DisplayMsgBoxEx(u"Title", u"Message", legend, 0, MSGBOX_TYPE_NONE, nullptr, 0, nullptr, 0,
                                             &button, &key);
    };
    // Eleven columns for the message; a legend of ten is cut to fit between the borders, and its blanks take them.
    EXPECT_EQ(show(u"Legend abc"), EFI_SUCCESS);
    EXPECT_TRUE(Shows(44, 13, u"┌─ Title ─┐"));
    EXPECT_TRUE(Shows(44, 17, u" Legend... "));
    EXPECT_EQ(show(u"Legend abcde"), EFI_SUCCESS);
    // Twelve characters no longer fit into eleven columns, so the box grows to 20 and its left
    // border moves from 44 to (100 - 20) / 2 = 40.
    EXPECT_TRUE(Shows(40, 13, u"┌───── Title ──────┐"));
    EXPECT_TRUE(Shows(40, 17, u"└── Legend abcde ──┘"));
}

TEST_F(MessageBoxTest, Progress) {
    const std::u16string message(41, u'm');
    void* box = nullptr;
    const auto run = [&](UINT8 action, UINTN percent, const CHAR16* text) {
        return PostManager().DisplayProgress(action, u"Copy", text, u"Wait", percent, &box, &key);
    };
    ASSERT_EQ(run(PROGRESS_BOX_OPEN, 0, message.c_str()), EFI_SUCCESS);
    // Updates run again and again, so they must not add strings to the HII database; the last id
    // is compared after three of them.
    const EFI_STRING_ID last_string = machine.hii.LastStringId(gEngineHiiHandle);

    run(PROGRESS_BOX_UPDATE, 37, u"second");
    // The width stays that of the opening message, 41 + 4 = 45 columns from 27 to 71, although the
    // new text is much shorter.
    EXPECT_TRUE(Shows(27, 12, u"┌"));
    EXPECT_TRUE(Shows(71, 12, u"┐"));
    EXPECT_TRUE(Shows(45, 14, u" second "));
    EXPECT_TRUE(Shows(28, 17, std::u16string(13, u'█') + u' ', 0x13));
    // The percentage and the legend stand on the lines, in the box's colours, a blank on either side.
    EXPECT_TRUE(Shows(46, 16, u"─ 37% ─", 0x1F));
    EXPECT_TRUE(Shows(45, 18, u"─ Wait ─", 0x1F));
    // An update does not wait: with no key pressed it returns at once and reports SCAN_NULL.
    EXPECT_EQ(key.ScanCode, SCAN_NULL);

    run(PROGRESS_BOX_UPDATE, 1, u"third");
    EXPECT_TRUE(Shows(46, 16, u"─ 1% ─"));
    machine.keyboard.Press(SCAN_ESC);
    // A percentage above 100 fills the 43 cells between the borders and must not run over the
    // right one.
    run(PROGRESS_BOX_UPDATE, 250, u"third");
    EXPECT_TRUE(Shows(28, 17, std::u16string(43, u'█') + u'│'));
    EXPECT_EQ(key.ScanCode, SCAN_ESC);
    EXPECT_EQ(machine.hii.LastStringId(gEngineHiiHandle), last_string);

    EXPECT_EQ(run(PROGRESS_BOX_CLOSE, 0, nullptr), EFI_SUCCESS);
    // Closing leaves the caller's handle as it is, so a later update with it has to be refused by
    // its status.
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(run(PROGRESS_BOX_UPDATE, 1, nullptr), EFI_UNSUPPORTED);
}

TEST_F(MessageBoxTest, EachInformationBoxIsClosedByItsOwnTimer) {
    gPostState = POST_STATE_GRAPHICAL_SETUP;
    RepaintCounter setup;
    const ScopedValue plugged(gGraphicalSetup, static_cast<GraphicalSetupDelegate*>(&setup));
    const size_t events = machine.events.open_events();
    EFI_EVENT event = nullptr;
    ASSERT_EQ(PostManager().DisplayInfoBox(u"One", u"a long first message", 1, &event), EFI_SUCCESS);
    ASSERT_EQ(PostManager().DisplayInfoBox(u"Two", u"second", 3, &event), EFI_SUCCESS);
    EXPECT_EQ(setup.repaints, 1) << "the second box replaces the first";

    // The first box's second is over by now while the second box has one left. A timer that had
    // survived would have closed the wrong box and raised the count.
    machine.events.Advance(2s);
    EXPECT_TRUE(machine.console.Shows(u"second"));
    EXPECT_EQ(setup.repaints, 1) << "the first box's timer went with it";
    machine.events.Advance(2s);
    EXPECT_EQ(setup.repaints, 2);
    EXPECT_EQ(machine.events.open_events(), events);
}

TEST_F(MessageBoxTest, ABoxCanBeShownFromATimerWhileAnotherWaits) {
    UINT8 inner = kUntouched;
    // The timer's function writes to inner by reference, so inner is declared first and outlives
    // the timer.
    const Event timer =
        Event::After(1s, [&] { PostManager().DisplayMsgBox(u"Inner", u"Other", MSGBOX_TYPE_OK, &inner); });
    StartYesNo();
    machine.processor.RunFor(1s);
    // The box on top gets the key. The one below is still waiting and takes the Enter that
    // follows.
    Press({SCAN_ESC});
    EXPECT_EQ(inner, kSecondButton);
    EXPECT_TRUE(Shows(45, 14, u"Continue?"));
    Press({kEnter});
    EXPECT_EQ(button, kFirstButton);
}

}  // namespace

namespace {

// A console that cannot take 100 x 31, with the screen laid out for it as before a boot.
TEST_F(MessageBoxTest, OnASmallConsoleABoxFitsIsCentredAndSaysThatItGoesOn) {
    machine.console.SetModes({{80, 25}}, 0);
    // The sizes are set after the mode, so the screen is laid out larger than the 80 x 25 console
    // and the box has to go by what the console can show.
    gScreenColumns = kMaxScreenColumns;
    gScreenRows = kMaxScreenRows;
    std::u16string message;
    for (int line = 1; line <= 40; ++line) {
        message += u"Line " + std::u16string(1, static_cast<CHAR16>(u'0' + line / 10)) +
                   static_cast<CHAR16>(u'0' + line % 10) + u"\r\n";
    }
    Start([&, this] {
        PostManager().DisplayMsgBoxEx(u"Long", message.c_str(), nullptr, 0, MSGBOX_TYPE_OK, nullptr, 0, nullptr, 0,
                                      &button, &key);
    });
    std::vector<std::u16string> rows;
    for (size_t row = 0; row < 25; ++row) {
        rows.push_back(machine.console.TextAt(0, row, 80));
    }
    const auto top = std::ranges::find_if(rows, [](const auto& row) { return row.find(u'┌') != row.npos; });
    const auto bottom = std::ranges::find_if(rows, [](const auto& row) { return row.find(u'└') != row.npos; });
    ASSERT_NE(top, rows.end()) << Narrow(machine.console.Text());
    ASSERT_NE(bottom, rows.end());
    const size_t left = top->find(u'┌');
    const size_t right = top->find(u'┐');
    ASSERT_NE(right, std::u16string::npos);
    // The width counts both borders, and the division rounds down, so an odd remainder leaves the
    // extra column on the right.
    EXPECT_EQ(left, (80 - (right + 1 - left)) / 2) << "centred across";
    const auto first_row = static_cast<size_t>(top - rows.begin());
    const auto last_row = static_cast<size_t>(bottom - rows.begin());
    EXPECT_EQ(first_row, (25 - (last_row + 1 - first_row)) / 2) << "centred down";
    EXPECT_EQ(bottom->find(u'└'), left);
    for (size_t row = first_row + 1; row < last_row; ++row) {
        EXPECT_TRUE(rows[row][left] == u'│' || rows[row][left] == u'├') << row;
        EXPECT_TRUE(rows[row][right] == u'│' || rows[row][right] == u'┤') << row;
    }
    EXPECT_TRUE(machine.console.Shows(u"Line 01"));
    EXPECT_FALSE(machine.console.Shows(u"Line 40"));
    EXPECT_TRUE(machine.console.Shows(u"..."));
    Press({kEnter});
    EXPECT_EQ(button, 0);
}

}  // namespace

namespace {

// Over the graphical setup the console shows pictures: the text that the buffers still hold from the POST screen must
// not come back around a box or when it closes.
TEST_F(MessageBoxTest, OverTheGraphicalSetupABoxWritesOnlyItselfAndTheSetupRepaints) {
    DrawString(0, 14, u"No boot devices.", 0x07);
    MarkRowsDirty(14, 14);
    FlushScreen();
    // This clears the console directly and leaves the text in the buffers, so the two now differ.
    // A box that wrote back whole rows from the buffers would show the old text again.
    gST->ConOut->ClearScreen(gST->ConOut);  // The setup's pictures cover it.
    gPostState = POST_STATE_GRAPHICAL_SETUP;
    RepaintCounter setup;
    const ScopedValue plugged(gGraphicalSetup, static_cast<GraphicalSetupDelegate*>(&setup));

    EFI_EVENT timer = nullptr;
    EXPECT_EQ(PostManager().DisplayInfoBox(u"Note", u"Wait", 1, &timer), EFI_SUCCESS);
    EXPECT_TRUE(machine.console.Shows(u"Wait"));
    EXPECT_FALSE(machine.console.Shows(u"No boot devices.")) << Narrow(machine.console.Text());
    EXPECT_EQ(setup.repaints, 0);

    // The count is taken with the box open, so the comparison below covers just its closing after
    // one second.
    const size_t calls = machine.console.calls;
    machine.processor.RunFor(2s);
    EXPECT_EQ(setup.repaints, 1);
    EXPECT_EQ(machine.console.calls, calls) << "closing writes no text";
    EXPECT_FALSE(machine.console.Shows(u"No boot devices."));
    // Cells are stored row by row, so row 14 starts at 14 times the width, and the text is 16
    // characters long.
    EXPECT_EQ(std::u16string_view(&gActiveScreen.Char[14 * gScreenColumns], 16), u"No boot devices.")
        << "the text screen under the box is kept for after the setup";
}

}  // namespace
