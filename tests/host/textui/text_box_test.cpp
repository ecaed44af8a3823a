/*
 * Tests two popups that take typed text. DisplayTextBox edits several labelled fields and writes
 * to the caller's buffers only when the last field is confirmed with Enter; POPUP_EDIT edits one
 * text and returns it, or nothing when cancelled. Keys are either queued before the call or sent
 * while Start keeps the popup open. A key left in the queue shows that a popup ended before
 * reading it.
 */
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/popups/popup_edit.h"

namespace {

enum : UINT16 { kTitle = 1, kNumber, kSecret };

class TextBoxTest : public TextScreenTest {
protected:
    EFI_STATUS Show(TEXT_BOX_VALIDATE validate = nullptr) {
        return PostManager().DisplayTextBox(strings, kTitle, fields.data(), static_cast<UINT16>(fields.size()),
                                            validate);
    }

    const EFI_HII_HANDLE strings = machine.hii.AddStrings({u"Sign in", u"Number", u"Secret"});
    // Each buffer holds one character more than its field's MaxLength, for the terminator.
    CHAR16 number[5] = u"";
    CHAR16 secret[9] = u"";
    std::vector<TEXT_BOX_FIELD> fields = {
        {.LabelId = kNumber, .MaxLength = 4, .Filter = TEXT_BOX_FILTER_DIGITS, .Text = number},
        {.LabelId = kSecret, .MaxLength = 8, .Masked = 1, .Text = secret}};
};

TEST_F(TextBoxTest, FiltersMasksAndReturnsTheTexts) {
    EFI_STATUS status = EFI_NOT_STARTED;
    Start([&] { status = Show(); });
    // The digit filter drops the a and the dot, Enter moves on to the second field, and the é is
    // not taken, which leaves 12 and pw.
    Type(u"1a.2\rpwé");
    EXPECT_TRUE(Shows(42, 14, u"Number [12  ]", 0x1F));
    EXPECT_TRUE(Shows(42, 15, u"Secret [**      ]", 0x0F));
    EXPECT_TRUE(gST->ConOut->Mode->CursorVisible);
    // The text starts at column 42, "Secret [" takes 8 columns and the two masked characters 2
    // more: 42 + 8 + 2 = 52.
    EXPECT_EQ(gST->ConOut->Mode->CursorColumn, 52);

    Press({kEnter});
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(ViewOf(number), u"12");
    EXPECT_EQ(ViewOf(secret), u"pw");
    EXPECT_FALSE(machine.console.Shows(u"Sign in"));
    EXPECT_FALSE(gST->ConOut->Mode->CursorVisible);
}

TEST_F(TextBoxTest, EscapeLeavesTheTextsAndTheTaskPriorityAlone) {
    number[0] = u'7';
    // Both fields are changed before Esc, so the old texts can survive only if the box edits
    // copies.
    machine.keyboard.Type({CHAR_BACKSPACE, u'8', CHAR_TAB, u'x', SCAN_ESC});
    const ScopedTpl tpl(TPL_CALLBACK);
    EXPECT_EQ(Show(), EFI_ABORTED);
    EXPECT_EQ(machine.events.tpl(), TPL_CALLBACK);
    EXPECT_EQ(ViewOf(number), u"7");
    EXPECT_EQ(ViewOf(secret), u"");
}

TEST_F(TextBoxTest, TheCallersFilterSeesEveryCharacter) {
    fields[0].Filter = TEXT_BOX_FILTER_CALLER;
    machine.keyboard.Type(u"a!a?bcdef\r\r");
    Show([](UINT16, CHAR16 character, CHAR16* text) EFIAPI -> BOOLEAN {
        // The text passed in does not yet hold the new character, otherwise each one would be
        // refused as a repeat. Here ! and the second a are refused, and after a?bc the limit of 4
        // stops the rest.
        return character != u'!' && ViewOf(text).find(character) == std::u16string_view::npos;
    });
    EXPECT_EQ(ViewOf(number), u"a?bc");
}

TEST_F(TextBoxTest, Refusals) {
    EXPECT_EQ(PostManager().DisplayTextBox(nullptr, kTitle, fields.data(), 2, nullptr), EFI_UNSUPPORTED);
    EXPECT_EQ(PostManager().DisplayTextBox(strings, kTitle, fields.data(), 0, nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(PostManager().DisplayTextBox(strings, kTitle, nullptr, 2, nullptr), EFI_INVALID_PARAMETER);
    // With three rows above the fields and a border below, 28 fields would need at least 32 rows
    // of a 31-row screen.
    fields.resize(28, fields[0]);
    EXPECT_EQ(Show(), EFI_UNSUPPORTED);
    fields[1].Text = nullptr;
    // The same 28 fields now give another status, so a missing buffer is noticed before the size
    // is judged.
    EXPECT_EQ(Show(), EFI_INVALID_PARAMETER);
}

// The fields take 26 columns; only a title wider than that widens the box.
TEST_F(TextBoxTest, OnlyATitleWiderThanTheFieldsWidensTheBox) {
    // The first box spans 37 to 62, the 26 columns of the fields. The second spans 32 to 66, which
    // is 35 columns, 8 more than its title.
    for (const auto& [title, left, right] :
         {std::tuple(u"Twenty-five columns title", 37, 62), std::tuple(u"Twenty-seven columns title!", 32, 66)}) {
        const EFI_HII_HANDLE titled = machine.hii.AddStrings({title, u"Number", u"Secret"});
        // The popup borrows the loop's variables by reference, so it has to return before the
        // round ends.
        Start([&] { PostManager().DisplayTextBox(titled, kTitle, fields.data(), 2, nullptr); });
        EXPECT_TRUE(Shows(left, 11, u"┌") && Shows(right, 11, u"┐")) << Narrow(title);
        Press({SCAN_ESC});
        EXPECT_TRUE(HasReturned());
    }
}

// A box of 44 columns at column 28, whose one input row is row 15.
TEST_F(TextBoxTest, AnEditBoxPlacesItsCursorAndCountsItsBordersAsInside) {
    // The text starts at column 29, inside the border. An unmasked abc has the cursor on its last
    // character at 31, a masked one behind it at 32.
    const struct {
        std::u16string_view Text;
        bool Masked;
        UINTN Column;
    } cursors[] = {{u"abc", false, 31}, {u"", false, 29}, {u"abc", true, 32}};
    for (const auto& test : cursors) {
        Start([&] { POPUP_EDIT(u"Name", FieldText(40, test.Text), test.Masked).RunPopupEditLoop(); });
        EXPECT_EQ(gST->ConOut->Mode->CursorColumn, static_cast<INT32>(test.Column)) << Narrow(test.Text);
        EXPECT_EQ(gST->ConOut->Mode->CursorRow, 15);
        Press({kEnter});
        EXPECT_TRUE(HasReturned());
    }

    // A click just past the right border or the bottom one is still inside; one further cancels like Esc.
    const std::pair<POINTER_EVENT, bool> clicks[] = {{{15, 72, POINTER_EVENT_CLICK}, false},
                                                     {{17, 50, POINTER_EVENT_CLICK}, false},
                                                     {{15, 73, POINTER_EVENT_CLICK}, true},
                                                     {{13, 50, POINTER_EVENT_DOUBLE_CLICK}, true}};
    for (const auto& [pointer, cancels] : clicks) {
        // This Enter confirms the edit if the click did not cancel it; after a cancel it stays
        // unread.
        machine.keyboard.Type({kEnter});
        POPUP_EDIT edit(u"Name", FieldText(40, u"abc"), /*masked=*/false);
        edit.Draw();
        TextAction click(pointer);
        // The click arrives before the loop runs, so the edit must remember the cancel until
        // RunPopupEditLoop starts.
        edit.HandleAction(click);
        EXPECT_EQ(edit.RunPopupEditLoop().has_value(), !cancels) << pointer.Row << ", " << pointer.Column;
        EXPECT_EQ(machine.keyboard.drained(), !cancels);
        if (cancels) {
            // This uses up the leftover Enter before the next case, and shows that confirming an
            // empty text still returns a value.
            EXPECT_FALSE(POPUP_EDIT(u"Name", FieldText(40), false).RunPopupEditLoop() == std::nullopt);
        }
    }
}

}  // namespace
