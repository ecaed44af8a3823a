/*
 * Runs setup's search as a user does, with F9, a typed query and Enter, and checks the rows or the
 * message that follow. Search works from a page that takes F9, and Results reads whatever page is
 * shown at that moment, so it has to be called before Esc closes the search.
 */
#include "tests/support/setup_test.h"

namespace {

using testing::Each;
using testing::IsEmpty;
using testing::Not;

class SearchTest : public SetupTest {
protected:
    void Search(std::u16string_view query) {
        Press(SCAN_F9);
        Type(query);
        Press(kEnter);
    }

    // The prompts of the rows.
    static std::vector<std::string> Results() {
        std::vector<std::string> prompts;
        // The callback returns false to keep FindItem walking through the whole page. Each result
        // row is a panel whose first child holds the prompt.
        FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
            if (item.Kind == ElementKind::kPanel) {
                prompts.push_back(ToUtf8(*item.Children.front()->Value.AsText()));
            }
            return false;
        });
        return prompts;
    }
};

TEST_F(SearchTest, SaysWhyThereAreNoResults) {
    // The message repeats the query in capitals: "zzz" comes back as 'ZZZ'.
    const std::pair<std::u16string_view, std::string_view> kCases[] = {
        {u"", "A query requires a minimum of two characters."},
        {u"a", "A query requires a minimum of two characters."},
        {u"zzz", "Your Search 'ZZZ' did not match any results."},
        {u"system date", "Your Search 'SYSTEM DATE' did not match any results."},
    };
    EnterSetup();
    for (const auto& [query, message] : kCases) {
        Search(query);
        EXPECT_TRUE(Shows(message)) << message;
        // Enter closes only the message; the search page stays open until Esc.
        Press(kEnter);
        EXPECT_TRUE(Shows("Search"));
        SavePicture("search_empty");
        Press(SCAN_ESC);
        // The next round's F9 has to start from the Advanced frame again, so a failure here ends
        // the test.
        ASSERT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    }
}

TEST_F(SearchTest, ListsTheSettingsWhosePromptHoldsTheTerm) {
    EnterSetup();
    Search(u"cpu");
    SavePicture("search");
    // Each also holds for an empty list, so the number of rows is checked first.
    EXPECT_GT(Results().size(), 5u);
    EXPECT_THAT(Results(), Each(testing::HasSubstr("CPU")));

    // Three backspaces remove "cpu" from the field, which still takes input while results are
    // listed.
    Press(CHAR_BACKSPACE, 3);
    Type(u"2");
    Click("OK");
    EXPECT_THAT(Results(), Not(IsEmpty()));
    EXPECT_THAT(Results(), Each(testing::HasSubstr("2")));
}

TEST_F(SearchTest, TermsAreEnglishAndResultsInTheLanguageOfSetup) {
    // Both variables have to be set before setup starts, so that it comes up in German.
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid}, BytesOf("en-US;de-DE"), kVolatileRuntime);
    machine.nvram.Set({u"PlatformLang", kGlobalVariableGuid}, BytesOf("de-DE"));
    EnterSetup();
    Search(u"memory frequency");
    ASSERT_THAT(Results(), Not(IsEmpty()));
    EXPECT_THAT(Results(), Each(testing::HasSubstr("Speicher")));

    Press(SCAN_ESC);
    Search(u"zzz");
    // The box says what the board's own text says, in every language.
    EXPECT_TRUE(Shows("Your Search 'ZZZ' did not match any results."));
}

TEST_F(SearchTest, AChangeInAResultShowsOnTheTabAfterwards) {
    EnterSetup();
    Open({"Boot"});
    // Puts the focus on this row before the search, so that its return can be checked at the end.
    Select("Fast Boot");
    ASSERT_EQ(ValueOf("Fast Boot"), "Disabled");
    Search(u"fast boot");
    // Three tabs lead from the search field to the result row, where the value can be changed in
    // place.
    Press(CHAR_TAB, 3);
    Choose("Fast Boot", "Enabled");
    Press(SCAN_ESC);
    ASSERT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
    EXPECT_EQ(Focused(), "Fast Boot");
}

}  // namespace
