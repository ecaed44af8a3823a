#include <SkPaint.h>
#include <SkTypeface.h>
#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/root_element.h"
#include "ui/text/font_table.h"
#include "ui/text/text_element.h"
#include "ui/text/text_layout.h"
#include "ui/text/tooltip.h"

namespace {

using testing::ElementsAre;

constexpr UINT32 kBlack = 0xFF000000;
constexpr UINT32 kWhite = 0xFFFFFFFF;

class TextTest : public SceneTest {
protected:
    static CTextElement* AddText(const UI_RECT& place, std::u16string_view text, int size = 18) {
        CTextElement* element = CreateElement<CTextElement>(PageRoot());
        element->GetNode()->SetPosition({place.Left, place.Top});
        element->GetNode()->SetSize(place.Width(), place.Height());
        element->GetNode()->SetColor(kWhite);
        element->SetFontSize(size);
        element->SetText(text);
        return element;
    }

    static CTextLayout Layout(std::u16string_view text, bool multi_line = true, bool word_wrap = true) {
        return {text, {FindTypeface(std::nullopt), 18, 22, multi_line, word_wrap}};
    }

    // The smallest rectangle around what is not black.
    UI_RECT Ink(const UI_RECT& area) {
        Settle();
        UI_RECT ink;
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                ink = machine.display.Pixel(x, y) != 0 ? ink.Union(UI_RECT::FromSize(x, y, 1, 1)) : ink;
            }
        }
        return ink;
    }
};

TEST_F(TextTest, LinesBreakAtFeedsBlanksOrAnywhere) {
    using Line = TEXT_LINE;
    const int eight = Layout(u"hello wo").MeasureWidth();
    EXPECT_THAT(Layout(u"ab\r\n\ncd").BreakLines(500), ElementsAre(Line{0, 4}, Line{4, 5}, Line{5, 7}));
    EXPECT_THAT(Layout(u"hello world").BreakLines(eight), ElementsAre(Line{0, 6}, Line{6, 11}));
    EXPECT_THAT(Layout(u"hello world", false).BreakLines(eight), ElementsAre(Line{0, 6}));
    EXPECT_THAT(Layout(u"hello world", true, false).BreakLines(eight), ElementsAre(Line{0, 9}, Line{9, 11}));
    // Only a blank ends a word: a line of letters without one is cut where it reaches the edge.
    EXPECT_THAT(Layout(u"日本語日本語").BreakLines(Layout(u"日本").MeasureWidth()),
                ElementsAre(Line{0, 2}, Line{2, 4}, Line{4, 6}));
    EXPECT_THAT(Layout(u"oooooo").BreakLines(Layout(u"oooo").MeasureWidth()), ElementsAre(Line{0, 4}, Line{4, 6}));
    EXPECT_THAT(Layout(u"\U0001F600\xD800").BreakLines(1), ElementsAre(Line{0, 1}, Line{1, 2}));
    EXPECT_EQ(Layout(std::u16string(80, u'\n')).BreakLines(100).size(), 50u);
}

TEST_F(TextTest, AnAutoSizedNodeFollowsItsText) {
    CTextElement* text = AddText({0, 0, 70, 0}, u"");
    text->GetNode()->SetAutoHeight(true);
    text->SetText(u"hello world");
    EXPECT_EQ(text->GetNode()->GetHeight(), 48);
    // One line is drawn, but the height counts every line that the text wraps into.
    for (const bool word_wrap : {true, false}) {
        EXPECT_EQ(Layout(u"hello world", false, word_wrap).MeasureHeight(Layout(u"hello w").MeasureWidth()), 2 * 22)
            << word_wrap;
    }

    text->GetNode()->SetAutoSize(true);
    text->SetInset(5, 0);
    text->SetText(u"hello world");
    EXPECT_EQ(text->GetNode()->GetBounds(), (UI_RECT{0, 0, text->MeasureWidth(u"hello world") + 10, 26}));
    EXPECT_GT(Ink(text->GetNode()->GetBounds()).Width(), 80) << "the text wraps in the width that was made for it";
}

// A node sized to its text is measured at the width that it takes, not at its parent's, and the room kept free at the
// right is added: otherwise a one-line text would stand in a node several lines high, or be cut off.
TEST_F(TextTest, ATextSizedNodeHoldsItsTextOnOneLine) {
    CViewNode* narrow = CViewNode::Create(PageRoot());
    narrow->SetSize(50, 200);
    CTextElement* text = CreateElement<CTextElement>(narrow);
    text->GetNode()->SetAutoSize(true);
    text->SetText(u"hello wide world");
    EXPECT_EQ(text->GetNode()->GetHeight(), 26);
    EXPECT_EQ(text->GetNode()->GetWidth(), text->MeasureWidth(u"hello wide world"));

    text->GetNode()->SetAutoSize(false);
    text->GetNode()->SetAutoWidth(true);
    text->SetWidthReduction(10);
    text->SetInset(5, 0);
    text->SetText(u"hello");
    EXPECT_EQ(text->GetNode()->GetWidth(), text->MeasureWidth(u"hello") + 2 * 5 + 10);
    EXPECT_FALSE(text->IsCutOff());
}

TEST_F(TextTest, KnowsWhenItsNodeCutsItOff) {
    CTextElement* line = AddText({0, 0, 200, 24}, u"hello world");
    line->SetMultiLine(false);
    EXPECT_FALSE(line->IsCutOff());
    line->GetNode()->SetWidth(line->MeasureWidth(u"hello world") - 4);
    EXPECT_TRUE(line->IsCutOff()) << "too narrow";

    CTextElement* lines = AddText({0, 100, 70, 24}, u"hello world");
    EXPECT_TRUE(lines->IsCutOff()) << "the second line falls below";
    lines->GetNode()->SetHeight(48);
    EXPECT_FALSE(lines->IsCutOff());

    CTextElement* strip = AddText({0, 200, 60, 30}, u"");
    CTextElement* inner = CreateElement<CTextElement>(strip->GetNode());
    inner->GetNode()->SetSize(200, 24);
    inner->SetText(u"hello world");
    EXPECT_FALSE(inner->IsCutOff()) << "the strip does not clip yet";
    strip->GetNode()->SetClipChildren(true);
    EXPECT_TRUE(inner->IsCutOff()) << "the strip is narrower than the text";
}

TEST_F(TextTest, TextIsAlignedAndAnEmptyOneClearsIt) {
    constexpr UI_RECT kPlace{100, 300, 300, 360};
    CTextElement* text = AddText(kPlace, u"HIH");
    EXPECT_NEAR(Ink(kPlace).Top + Ink(kPlace).Bottom, kPlace.Top + kPlace.Bottom, 2);
    text->SetHorizontalAlignment(UI_ALIGN_CENTER);
    EXPECT_NEAR(Ink(kPlace).Left + Ink(kPlace).Right, kPlace.Left + kPlace.Right, 2);
    text->SetHorizontalAlignment(UI_ALIGN_END);
    text->SetVerticalAlignment(UI_ALIGN_END);
    EXPECT_NEAR(Ink(kPlace).Right, kPlace.Right, 2);
    EXPECT_NEAR(Ink(kPlace).Bottom, kPlace.Bottom, 5);
    text->SetText(u"");
    EXPECT_TRUE(Ink(kPlace).IsEmpty());
}

TEST_F(TextTest, AnInsetDoesNotCostTheLastLine) {
    CTextElement* text = AddText({0, 0, 100, 104}, u"H\nH");
    text->SetInset(0, 30);
    EXPECT_GT(Ink({0, 0, 100, 104}).Height(), 30);
}

TEST_F(TextTest, EscapesColourWhatFollowsThem) {
    const std::pair<std::u16string_view, UINT32> kCases[] = {
        {u"\x1b[0;31;40mH", 0xFFFF0037},  {u"\x1b[;37;mH", 0xFF9E9E9E},
        {u"\\x1b[;42;mH", 0xFFFF1010},    {u"\x1b[;31;m\x1b[m\x1b[;32;m \nH", 0xFF178918},
        {u"\x1b[31mH\x1b[;31;H", kWhite},
    };
    constexpr UI_RECT kPlace{0, 0, 300, 150};
    CTextElement* text = AddText(kPlace, u"", 60);
    for (const auto& [escaped, color] : kCases) {
        text->SetText(escaped);
        EXPECT_GT(CountPixels(color, kPlace), 200u) << std::hex << color;
        EXPECT_LT(Ink(kPlace).Width(), 45) << "only the letter is drawn";
    }
}

TEST_F(TextTest, TheCaretStandsBeforeItsCharacter) {
    constexpr UI_RECT kPlace{0, 0, 200, 50};
    CTextElement* text = AddText(kPlace, u"");
    text->SetVerticalAlignment(UI_ALIGN_START);
    text->SetCaret(0);
    EXPECT_EQ(Ink(kPlace), UI_RECT::FromSize(0, 1, 1, 16));
    text->SetText(u"     ");
    text->SetCaret(4);
    EXPECT_NEAR(Ink(kPlace).Left, text->MeasureWidth(u"    "), 1);
    text->SetText(u" \n");
    text->SetCaret(2);
    EXPECT_EQ(Ink(kPlace), UI_RECT::FromSize(0, 23, 1, 16));
}

TEST_F(TextTest, ShadowAndGlowSpreadTheInk) {
    constexpr UI_RECT kPlace{0, 0, 100, 60};
    CTextElement* text = AddText(kPlace, u"  H");
    const UI_RECT sharp = Ink(kPlace);
    text->SetShadowColor(0xFFFF0000);
    text->GetNode()->SetDrawShadow(true);
    EXPECT_GE(Ink(kPlace).Bottom, sharp.Bottom + 3);
    text->GetNode()->SetDrawShadow(false);
    text->SetGlow(4, GLOW_SOLID);
    EXPECT_TRUE(Ink(kPlace).Contains(sharp.Grown(2)));
}

TEST_F(TextTest, TheTooltipFitsItsTextAndStaysOnTheScreen) {
    CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    MoveTo(1020, 760);
    tooltip.ShowAtPointer(u"Display hot keys list");
    const UI_RECT bounds = tooltip.GetNode()->GetBounds();
    EXPECT_EQ(bounds.Width(), AddText({}, u"", 12)->MeasureWidth(tooltip.GetText()) + 6);
    EXPECT_EQ(bounds.Right, 1024);
    EXPECT_EQ(bounds.Bottom, 760);
    EXPECT_EQ(Pixel(bounds.Left, bounds.Top), kWhite);
    tooltip.Hide();
    EXPECT_EQ(Pixel(bounds.Left, bounds.Top), kBlack);
}

// On a larger screen the text grows with the height, and a long one wraps at the same 300 pixels.
TEST_F(TextTest, TheTooltipTextFollowsTheScreenHeight) {
    CloseScene();
    machine.display.SetModes({{1280, 1024}}, 0);
    OpenScene();
    CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    tooltip.ShowAtPointer(u"Display hot keys list");
    EXPECT_EQ(tooltip.GetNode()->GetWidth(), AddText({}, u"", 16)->MeasureWidth(tooltip.GetText()) + 6);
    const int one_line = tooltip.GetNode()->GetHeight();
    tooltip.ShowAtPointer(u"Loads the settings that were in use before this session began, and leaves setup open");
    EXPECT_EQ(tooltip.GetNode()->GetWidth(), 306);
    EXPECT_GT(tooltip.GetNode()->GetHeight(), one_line);
}

TEST_F(TextTest, EveryFontHoldsTheLanguageNamesAndAMissingFileFallsBack) {
    constexpr std::u16string_view kSample = u"Français Español Русский 繁體中文 简体中文 日本語 한국어 ←↑→↓ 45°C";
    const auto covers = [&](SkTypeface* typeface) {
        SkPaint paint;
        paint.setTypeface(sk_ref_sp(typeface));
        paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
        return paint.containsText(kSample.data(), kSample.size() * sizeof(CHAR16));
    };
    int y = 0;
    for (const EFI_GUID& font : {kRegularFontGuid, kBoldFontGuid, kDisplayFontGuid}) {
        for (const int size : {12, 14, 16, 20, 32}) {
            AddText(UI_RECT::FromSize(10, y += 44, 1000, 44),
                    u"Boot Option Priorities 12:48 " + std::u16string(kSample), size)
                ->SetFont(font);
        }
    }
    SavePicture("fonts");
    EXPECT_TRUE(covers(FindTypeface(kRegularFontGuid)));
    EXPECT_TRUE(covers(FindTypeface(kBoldFontGuid)));
    EXPECT_NE(FindTypeface(kBoldFontGuid), FindTypeface(kRegularFontGuid));

    machine.volume.SetFile(kBoldFontGuid, Bytes(100, 0xAB));
    LoadSetupFonts();
    EXPECT_EQ(FindTypeface(kBoldFontGuid), FindTypeface(kRegularFontGuid));
    machine.volume.files.clear();
    LoadSetupFonts();
    EXPECT_TRUE(covers(FindTypeface(kBoldFontGuid)));
}

// The display face is read when a text first asks for it, and stands in for the others as it would had it been read
// with them.
TEST_F(TextTest, TheDisplayFontIsReadWhenFirstAskedFor) {
    const FakeFirmwareVolume::Files all = machine.volume.files;

    machine.volume.files.erase(kDisplayFontGuid);
    LoadSetupFonts();
    machine.volume.files = all;
    SkTypeface* const display = FindTypeface(kDisplayFontGuid);
    EXPECT_NE(display, FindTypeface(kRegularFontGuid));
    EXPECT_NE(display, FindTypeface(kBoldFontGuid));

    machine.volume.files.erase(kDisplayFontGuid);
    LoadSetupFonts();
    EXPECT_EQ(FindTypeface(kDisplayFontGuid), FindTypeface(kRegularFontGuid));

    // Once looked for, a missing file is not looked for again in that run.
    machine.volume.files = all;
    EXPECT_EQ(FindTypeface(kDisplayFontGuid), FindTypeface(kRegularFontGuid));

    machine.volume.files.erase(kRegularFontGuid);
    machine.volume.files.erase(kBoldFontGuid);
    LoadSetupFonts();
    machine.volume.files = all;
    SkTypeface* const stand_in = FindTypeface(std::nullopt);
    EXPECT_EQ(FindTypeface(kBoldFontGuid), stand_in);
    EXPECT_EQ(FindTypeface(kDisplayFontGuid), stand_in);

    // Outside a run no file is read: every text takes the built-in font.
    ReleaseSetupFonts();
    EXPECT_EQ(FindTypeface(kDisplayFontGuid), FindTypeface(kRegularFontGuid));
    LoadSetupFonts();
}

}  // namespace
