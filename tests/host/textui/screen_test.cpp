/*
 * Checks the path from drawing to console: the Draw functions change cells in gActiveScreen, and a
 * flush then sends the cells that differ to the console. A test therefore has to flush before it
 * asks Shows about the console, while checks on gActiveScreen need no flush. Some tests swap a
 * function pointer in gST->ConOut to record calls and put it back afterwards. The rest covers the
 * choice of screen size, line wrapping, colour escapes and alignment.
 */
#include <random>

#include "tests/host/textui/text_screen_fixture.h"
#include "textui/text_layout.h"

namespace {

using testing::ElementsAre;

class ScreenTest : public TextScreenTest {
protected:
    // Marking each row dirty rules out the row marks as the reason for a cell not being written;
    // what is left out was found unchanged.
    static void FlushAll() {
        MarkRowsDirty(0, gScreenRows - 1);
        FlushScreen();
    }

    // The texts that a flush hands to the console.
    std::vector<std::u16string> RecordFlush() {
        // The replacement is a plain function pointer and cannot capture, so the list is static
        // and has to be cleared for each recording.
        static std::vector<std::u16string> written;
        written.clear();
        // The recorder does not pass the text on, so the fake console misses what this flush
        // writes. Shows cannot be used for those cells afterwards.
        const auto original = std::exchange(gST->ConOut->OutputString, [](auto*, const CHAR16* text) EFIAPI {
            written.emplace_back(text);
            return EFI_SUCCESS;
        });
        FlushAll();
        gST->ConOut->OutputString = original;
        return written;
    }
};

TEST_F(ScreenTest, AFlushWritesOnlyWhatChanged) {
    DrawBox(10, 5, 30, 6, 0x1F, true, true);
    FlushAll();
    EXPECT_TRUE(Shows(10, 5, u"┌───", 0x1F));

    machine.console.calls = 0;
    DrawBox(10, 5, 30, 6, 0x1F, true, true);
    FlushAll();
    EXPECT_EQ(machine.console.calls, 0U);

    // At column 50 the x is written alone, but for column 3 the flush writes the three unchanged
    // blanks before the y. The z falls on the last cell of 100 by 31, which is left out, as a
    // character there can make a console scroll.
    DrawString(50, 20, u"x", kKeepAttribute);
    EXPECT_THAT(RecordFlush(), ElementsAre(u"x"));
    DrawString(3, 20, u"y", kKeepAttribute);
    EXPECT_THAT(RecordFlush(), ElementsAre(u"   y"));
    DrawString(99, 30, u"z", kKeepAttribute);
    EXPECT_THAT(RecordFlush(), ElementsAre());
}

// Each row starts with the cursor at its first column; a run is placed unless it follows the one written before it.
TEST_F(ScreenTest, TheCursorIsPlacedForEachRowAndForEachRunThatDoesNotFollowTheLast) {
    static std::vector<std::pair<UINTN, UINTN>> placed;
    placed.clear();
    DrawString(0, 20, u"ab", 0x1F);
    DrawString(2, 20, u"cd", 0x2F);
    DrawString(0, 21, u"e", 0x1F);
    DrawString(5, 21, u"f", 0x1F);
    const auto original = std::exchange(gST->ConOut->SetCursorPosition, [](auto*, UINTN column, UINTN row) EFIAPI {
        placed.emplace_back(column, row);
        return EFI_SUCCESS;
    });
    MarkRowsDirty(20, 21);
    FlushScreen();
    gST->ConOut->SetCursorPosition = original;
    using Position = std::pair<UINTN, UINTN>;
    // Each row gives two placements, one for its start and one for its first run. The cd has
    // another colour but begins where ab ended, so it needs none. The f needs none either, because
    // the blanks in columns 1 to 4 are written on the way to it.
    EXPECT_THAT(placed, ElementsAre(Position{0, 20}, Position{0, 20}, Position{0, 21}, Position{0, 21}));
}

TEST_F(ScreenTest, ANarrowGlyphOverAWideOneRewritesItsSecondHalf) {
    DrawString(50, 2, u"漢", kKeepAttribute);
    EXPECT_THAT(RecordFlush(), ElementsAre(u"漢"));
    // The wide glyph covered columns 50 and 51, so the blank in 51 must be written again along
    // with the a.
    DrawString(50, 2, u"a", kKeepAttribute);
    EXPECT_THAT(RecordFlush(), ElementsAre(u"a "));
}

TEST_F(ScreenTest, TheConsoleFollowsAnyDrawing) {
    // The fixed seed lets a failing round be repeated. Many positions and lengths reach past the
    // screen on purpose.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const auto attribute = static_cast<UINT8>(random() % 3 * 0x17);
        if (round % 5 == 0) {
            DrawBox(random() % 120, random() % 35, random() % 60, random() % 12, attribute, true, true);
        }
        DrawRepeated(random() % 110, random() % 33, static_cast<CHAR16>(u'a' + random() % 3), random() % 140,
                     attribute);
        FlushAll();
        // The last cell is left out of the comparison because a flush does not write it.
        for (size_t cell = 0; cell + 1 < kScreenCellCount; ++cell) {
            ASSERT_TRUE(machine.console.cells()[cell] ==
                        (FakeTextConsole::Cell{gActiveScreen.Char[cell], gActiveScreen.Attribute[cell]}))
                << "round " << round << ", cell " << cell;
        }
    }
}

TEST_F(ScreenTest, FillingSparesTheLastRowAndColumn) {
    FillRectangle(95, 28, 20, 20, 0x40);
    FillRectangle(150, 3, 5, 5, 0x40);
    // Columns 95 to 98 and rows 28 to 29 are filled, 4 * 2 cells; the second rectangle starts
    // beyond the screen and adds none.
    EXPECT_EQ(std::ranges::count(gActiveScreen.Attribute, 0x40), 4 * 2);
}

TEST_F(ScreenTest, WithoutTheLargeModeTheScreenTakesModeZerosSize) {
    machine.console.SetModes({{80, 25}, {80, 50}}, 1);
    EXPECT_EQ(SelectTextMode(), EFI_SUCCESS);
    EXPECT_EQ(gST->ConOut->Mode->Mode, 0);
    EXPECT_EQ(gScreenRows, 25U);
    EXPECT_EQ(gScreenColumns, 80U);

    DrawString(78, 0, u"abcd", 0x07);
    FlushAll();
    // Text runs on into the next row, and with 80 columns cell 80 is the start of row 1.
    EXPECT_EQ(gActiveScreen.Char[80], u'c');
    EXPECT_TRUE(Shows(0, 1, u"cd"));
}

// A boot image may leave the console in a smaller mode than the one the screen was laid out for.
TEST_F(ScreenTest, TheScreenShrinksToTheConsoleButNeverGrows) {
    struct Case {
        FakeTextConsole::Size console;
        UINTN columns;
        UINTN rows;
    };
    // With 80 by 50 the rows stop at 38, in line with the 3100 cells of a 100 by 31 screen: 3100 /
    // 80 = 38, rounded down.
    const Case cases[] = {{{80, 25}, 80, 25}, {{128, 40}, 100, 31}, {{80, 50}, 80, 38}, {{100, 31}, 100, 31}};
    for (const Case& test : cases) {
        // The previous case may have shrunk the screen, so each one starts from the full size.
        gScreenColumns = kMaxScreenColumns;
        gScreenRows = kMaxScreenRows;
        machine.console.SetModes({test.console}, 0);
        DrawString(0, 1, u"old", 0x07);
        FitScreenToConsole();
        EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(test.columns, test.rows)) << test.console.columns;
        EXPECT_EQ(gActiveScreen.Char[kMaxScreenColumns] == u'o', test.columns == kMaxScreenColumns)
            << "a new stride starts blank";
    }
}

TEST_F(ScreenTest, EscapesColourTheTextAndSurviveAWrap) {
    // The escape's 10 characters count towards the width of 16: the first line would be 19 long,
    // so cccccc wraps although only 9 columns would be visible. Its colour carries over to the
    // next row until the empty escape brings back 0x07.
    DrawWrappedText(0, 0, 16, 5, u"a\x1b[1;37;44mb cccccc\r\n\r\nd\x1b[me\x1b[;99;41mf", 0x07);
    FlushAll();
    EXPECT_TRUE(Shows(0, 0, u"a", 0x07));
    EXPECT_TRUE(Shows(1, 0, u"b", 0x1F));
    EXPECT_TRUE(Shows(0, 1, u"cccccc", 0x1F));
    EXPECT_TRUE(Shows(1, 3, u"e", 0x07));
    EXPECT_TRUE(Shows(2, 3, u"f", 0x40));
}

TEST_F(ScreenTest, Wrapping) {
    EXPECT_THAT(WrapText(u"aaaa bbbb cccc", 10), ElementsAre(u"aaaa bbbb", u"cccc"));
    // A line broken at a blank needs room for that blank too: "aaaa bbbb" is 9 wide but does not
    // fit, while "bbbb cccc" fits because the text ends there.
    EXPECT_THAT(WrapText(u"aaaa bbbb cccc", 9), ElementsAre(u"aaaa", u"bbbb cccc"));
    EXPECT_THAT(WrapText(u"12345678123456781234", 8), ElementsAre(u"12345678", u"12345678", u"1234"));
    // CR LF is one break and a lone CR or LF is one as well; a break at the very end adds no empty
    // line.
    EXPECT_THAT(WrapText(u"a\r\n\nb\rc\n", 8), ElementsAre(u"a", u"", u"b", u"c"));
    // A glyph wider than the line still gets a line of its own, so wrapping always moves forward.
    EXPECT_THAT(WrapText(u"漢字", 1), ElementsAre(u"漢", u"字"));
    // A blank is the only place to break at; without one the line breaks where it is full.
    EXPECT_THAT(WrapText(u"CPU 漢字漢字", 8), ElementsAre(u"CPU", u"漢字漢字"));
    EXPECT_THAT(WrapText(u"漢字漢。字「漢」", 6), ElementsAre(u"漢字漢", u"。字「", u"漢」"));
    EXPECT_THAT(WrapText(u"ab-cd ef-gh", 8), ElementsAre(u"ab-cd", u"ef-gh"));
    EXPECT_THAT(WrapText(u"ab-cdef-gh", 8), ElementsAre(u"ab-cdef-", u"gh"));
    EXPECT_THAT(WrapText(u"", 8), ElementsAre());
    // An escape is kept whole and repeated on the next line, so that each line can be drawn by
    // itself.
    EXPECT_THAT(WrapText(u"ab\x1b[1;37;44mc", 4), ElementsAre(u"ab\x1b[1;37;44m", u"\x1b[1;37;44mc"));
    EXPECT_THAT(WrapText(u"\x1b[0000000001m x", 14), ElementsAre(u"\x1b[0000000001m", u"x"));
}

TEST_F(ScreenTest, Alignment) {
    // The second number is the column after the field, not a width: 10 + (20 - 10 - 3) / 2 = 13.
    // In the third call the field ends at 13, which cuts the text to abc.
    DrawAlignedString(10, 20, 0, TextAlignment::kCenter, u"abc", 0x07);
    DrawAlignedString(10, 20, 1, TextAlignment::kRight, u"abc", 0x07);
    DrawAlignedString(10, 13, 2, TextAlignment::kCenter, u"abcdef", 0x07);
    FlushAll();
    EXPECT_TRUE(Shows(13, 0, u"abc"));
    EXPECT_TRUE(Shows(17, 1, u"abc"));
    EXPECT_TRUE(Shows(10, 2, u"abc "));
}

}  // namespace
