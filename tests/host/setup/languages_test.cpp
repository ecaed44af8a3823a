/*
 * Walks setup in one language and at one screen scale per run, and after each step searches the
 * tree of view nodes for texts that are cut off. The language goes into the PlatformLang variable
 * and the scale into the display modes before setup is entered. Check reports the texts that do
 * not fit and saves a picture. The second test moves the machine's clock through seven days and
 * looks at the weekday names that are drawn.
 */
#include "languages.h"
#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/forms/conditions.h"
#include "platform/print.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/start/boot_pages.h"
#include "setup/questions/page_lookup.h"
#include "tests/support/setup_test.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

using testing::IsEmpty;

namespace {

constexpr EFI_FORM_ID kSecurityForm = 10020;

// Every page and dialog of setup in each language: a translation that is longer than the English must still fit.
// A screen of 1280 x 1024 scales fonts by height and widths by width, so texts grow more than their places.
class LanguagesTest : public SetupTest, public testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    static const char* Language() { return std::get<0>(GetParam()); }

    // Goes down the tree depth first. A hidden node, or one wholly off the screen, ends the
    // descent there, so nothing below it is reported.
    static void CollectCutOff(const CViewNode& node, const UI_RECT& screen, std::vector<std::string>& cut_off) {
        if (!node.IsVisible() || !node.GetBounds().Overlaps(screen)) {
            return;
        }
        const CElement* element = node.GetElement();
        if (element && element->IsClass(&CTextElement::kClassInfo)) {
            const auto& text = static_cast<const CTextElement&>(*element);
            if (text.IsCutOff()) {
                const UI_RECT bounds = node.GetBounds();
                cut_off.push_back(Format("\"%s\" in %dx%d at (%d, %d)", ToUtf8(text.GetText()), bounds.Width(),
                                         bounds.Height(), bounds.Left, bounds.Top));
            }
        }
        for (const CViewNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
            CollectCutOff(*child, screen, cut_off);
        }
    }

    // Unlike CollectCutOff this has no screen test: a visible text that lies outside the screen is
    // collected too.
    static void CollectTexts(const CViewNode& node, std::vector<std::string>& texts) {
        if (!node.IsVisible()) {
            return;
        }
        if (const CElement* element = node.GetElement(); element && element->IsClass(&CTextElement::kClassInfo)) {
            texts.push_back(ToUtf8(static_cast<const CTextElement&>(*element).GetText()));
        }
        for (const CViewNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
            CollectTexts(*child, texts);
        }
    }

    // What every text element shows, also those inside a control.
    static std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        CollectTexts(*CRootElement::GetInstance().GetScreenNode(), texts);
        return texts;
    }

    // The texts of the screen that do not fit in their places.
    static std::vector<std::string> CutOffTexts() {
        const CRootElement& root = CRootElement::GetInstance();
        std::vector<std::string> cut_off;
        CollectCutOff(*root.GetScreenNode(), UI_RECT::FromSize(0, 0, root.GetScreenWidth(), root.GetScreenHeight()),
                      cut_off);
        return cut_off;
    }

    // An EXPECT lets the walk go on after a failure, so one run can report several screens, and
    // the picture is saved either way. For en-US, scaled, and "help" it is named
    // "en-US_scaled_help".
    void Check(const std::string& screen) {
        EXPECT_THAT(CutOffTexts(), IsEmpty()) << screen;
        SavePicture(Format("%s_%s%s", Language(), std::get<1>(GetParam()) ? "scaled_" : "", screen));
    }

    // The first question that is shown, by which the page is opened.
    static const CONTROL_INFO* ShownQuestion(const PAGE_INFO& page) {
        // A control counts only if no condition applies to it and its test value is not 0xFFFF.
        // With none left the result is null, which the page loop tests; open_main dereferences it,
        // so the start tab must show a question.
        for (const CONTROL_INFO* control : page.Controls) {
            if (CheckControlConditions(*control) == CONDITION_NONE && GetConditionTestValue(*control) != 0xFFFF) {
                return control;
            }
        }
        return nullptr;
    }
};

TEST_P(LanguagesTest, EveryScreenHasRoomForItsTexts) {
    machine.nvram.Set({u"PlatformLang", kGlobalVariableGuid}, ByteWriter().String8(Language()).bytes());
    if (std::get<1>(GetParam())) {
        machine.display.SetModes({{800, 600}, {1280, 1024}}, 1);
    }
    EnterSetup();
    // The string_view makes this compare characters; two const char* would compare addresses. The
    // caption must be there in English alone, which shows that the variable took effect.
    ASSERT_EQ(Language() == std::string_view("en-US"), Shows("System Language"));

    for (size_t tab = 0; tab < GetTopLevelPages().size(); ++tab) {
        Check(Format("tab_%d", FindPageById(static_cast<UINT16>(gCurrentPageIndex))->FormId));
        Press(SCAN_RIGHT);
    }
    // These pages are opened by way of a question, so one without a shown question is passed over,
    // as is one without a parent.
    for (const PAGE_INFO& page : gPageList) {
        const CONTROL_INFO* question = ShownQuestion(page);
        if (question && CanShowPage(page) && GetParentPage(page)) {
            GoToQuestion(*question);
            Settle();
            Check(Format("page_%d", page.FormId));
        }
    }

    const struct {
        Key Key;
        const char* Name;
    } kDialogs[] = {
        {SCAN_F1, "help"},   {SCAN_F10, "save"},     {SCAN_F3, "pinlist"},
        {SCAN_F9, "search"}, {SCAN_F4, "led_popup"}, {SCAN_ESC, "leave"},
    };
    const auto open_main = [this] {
        GoToQuestion(*ShownQuestion(*FindPageByKey(kStartTabForm)));
        Settle();
    };
    open_main();
    std::vector<const SETUP_ITEM*> tool_buttons;
    // The predicate returns false for each item, so the search does not stop early and only
    // gathers. The bands are in design units: at a height of 1024, 80 becomes about 107.
    FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
        const CViewNode* node = item.Node();
        if (item.Binding.Hover && node && node->IsVisible() &&
            (node->GetBounds().Top < ScaleY(80) || node->GetBounds().Top > ScaleY(700))) {
            tool_buttons.push_back(&item);
        }
        return false;
    });
    // Guards the loop below: with no button found it would check nothing and still pass.
    EXPECT_GE(tool_buttons.size(), 8u);
    for (const SETUP_ITEM* button : tool_buttons) {
        MoveTo(*button);
        Check(Format("tooltip_%d", button->Node()->GetBounds().Left));
    }
    MoveTo(*gRun.ShownPage);
    for (const auto& dialog : kDialogs) {
        open_main();
        Press(dialog.Key);
        Check(dialog.Name);
        Press(SCAN_ESC);
    }
    open_main();
    Press(SCAN_F9);
    Type(u"cpu");
    Press(kEnter);
    Check("search_results");
    Press(SCAN_ESC);

    Press(SCAN_F7);
    Check("vexo_mode");
    Press(SCAN_F7);

    open_main();
    // The clock is found by its kind, since its text differs between languages.
    const SETUP_ITEM* clock =
        FindItem(*gRun.ShownPage, [](const SETUP_ITEM& item) { return item.Kind == ElementKind::kClock; });
    ASSERT_TRUE(clock);
    Click(*clock);
    Check("clock");
    Press(SCAN_ESC);
    // Relies on the password control being the last of the form; another control added behind it
    // would be opened instead.
    GoToQuestion(*FindPageByKey(kSecurityForm)->Controls.back());
    Settle();
    Press(kEnter);
    Check("password");
    Press(SCAN_ESC);

    open_main();
    Press(SCAN_ESC);
    Press(kEnter);
    Check("start_page");
    const std::pair<void (*)(), const char*> kStartTiles[] = {{StartBootPage, "boot_page"}, {StartBbsMenu, "bbs_menu"}};
    for (const auto& [open, name] : kStartTiles) {
        open();
        Settle();
        Check(name);
        Press(SCAN_ESC);
    }
}

TEST_P(LanguagesTest, TheClockNamesEachWeekdayInTheLanguageAndInItsPlace) {
    machine.nvram.Set({u"PlatformLang", kGlobalVariableGuid}, ByteWriter().String8(Language()).bytes());
    if (std::get<1>(GetParam())) {
        machine.display.SetModes({{800, 600}, {1280, 1024}}, 1);
    }
    EnterSetup();
    const bool english = Language() == std::string_view("en-US");
    constexpr const char* kEnglishNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    for (UINT8 day = 0; day < 7; ++day) {
        // 14 April 2019 was a Sunday, so day 0 gives Sunday and day 6, the 20th, Saturday, in step
        // with kEnglishNames. From noon, running two seconds cannot cross into the next day.
        EFI_TIME sunday_on{.Year = 2019, .Month = 4, .Day = static_cast<UINT8>(14 + day), .Hour = 12};
        ASSERT_EQ(machine.clock.SetTime(&sunday_on), EFI_SUCCESS);
        machine.processor.RunFor(2s);
        // A name counts only as the whole text of an element. It must be there in English and
        // absent in the other languages, so a name left untranslated fails.
        EXPECT_EQ(std::ranges::count(DrawnTexts(), kEnglishNames[day]) != 0, english) << kEnglishNames[day];
        EXPECT_THAT(CutOffTexts(), IsEmpty()) << kEnglishNames[day];
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LanguagesTest, testing::Combine(testing::ValuesIn(kLanguageTags), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             std::string name = std::get<0>(info.param);
                             // GoogleTest allows no dash in a test name: en-US becomes enUS and
                             // enUS_scaled.
                             std::erase(name, '-');
                             return std::get<1>(info.param) ? name + "_scaled" : name;
                         });

}  // namespace
