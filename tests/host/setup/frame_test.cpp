#include <algorithm>
#include <array>

#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/languages.h"
#include "languages.h"
#include "platform/print.h"
#include "platform/services.h"
#include "setup/board_info.h"
#include "setup/graphical_setup.h"
#include "setup/image_ids.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/plugins.h"
#include "setup/questions/page_history.h"
#include "setup/questions/page_lookup.h"
#include "setup/style.h"
#include "tests/support/setup_test.h"
#include "ui/controls/button.h"
#include "ui/controls/drop_down.h"
#include "ui/controls/list_item.h"
#include "ui/controls/option_list.h"
#include "ui/controls/picker.h"
#include "ui/image_cache.h"
#include "ui/input/input_manager.h"
#include "ui/render/offscreen_canvas.h"
#include "ui/render/pool_bitmap.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/text/tooltip.h"
#include "ui/theme.h"

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

namespace {

class FrameTest : public SetupTest {
protected:
    static EFI_FORM_ID OpenForm() { return FindPageById(static_cast<UINT16>(gCurrentPageIndex))->FormId; }

    // Lets a test replace plug-ins and providers before setup first asks them.
    void EnterSetupWith(const std::function<void()>& change) {
        machine.keyboard.Press(SCAN_DELETE);
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
        change();
        StartBootFlow();
        WaitForPage();
    }
};

TEST_F(FrameTest, OpensOnTheMainTabWithVersionAndHelp) {
    EnterSetupWith([] { gBoardInfo = {}; });
    EXPECT_EQ(OpenForm(), kStartTabForm);
    EXPECT_THAT(Texts(), Contains(AllOf(HasSubstr("2.17.1246"), HasSubstr("2019"))));
    EXPECT_THAT(Texts(), Contains("N/A").Times(testing::Ge(11)));
    EXPECT_EQ(Focused(), "System Language");
    EXPECT_THAT(Texts(), Contains(HasSubstr("The language of setup")));

    Press(SCAN_F1);
    EXPECT_TRUE(Shows("General Help"));
    // The list of keys as it is written, line for line, in two columns that end above the buttons.
    EXPECT_THAT(Texts(), Contains(AllOf(StartsWith("→←: Select Screen\r\n↑↓: Select Item\r\n"),
                                        testing::EndsWith("F4: LUMO ON/OFF"))));
    EXPECT_THAT(Texts(), Contains(AllOf(StartsWith("F5: Optimized Defaults\r\n"),
                                        testing::EndsWith("F12: Print Screen\r\nESC: Exit"))));
    EXPECT_EQ(machine.display.Pixel(10, 400), 0x2B2C2Du);
    SavePicture("help");
    Press(SCAN_F10);
    EXPECT_TRUE(Shows("General Help")) << "hot keys belong to the frame";
    Press(SCAN_ESC);
    EXPECT_EQ(Focused(), "System Language");
    EXPECT_NE(machine.display.Pixel(10, 400), 0x2B2C2Du);
}

TEST_F(FrameTest, ArrowsGoRoundTheTabs) {
    EnterSetup();
    std::vector<EFI_FORM_ID> forms;
    for (int tab = 0; tab < 8; ++tab) {
        SavePicture(Format("tab_%d", OpenForm()));
        Press(SCAN_RIGHT);
        forms.push_back(OpenForm());
    }
    EXPECT_THAT(forms, testing::ElementsAre(10008, 10009, 10012, 10014, 10016, 10017, 10002, 10003));
    Press(SCAN_LEFT, 2);
    EXPECT_EQ(OpenForm(), 10017);
    EXPECT_EQ(Focused(), "Save Changes & Reset");
}

TEST_F(FrameTest, ShowingTheTabsAgainAddsNoString) {
    AddBootOption(1, u"First");
    AddBootOption(2, u"Second");
    EnterSetup();
    Press(SCAN_RIGHT, 8);
    const size_t strings = machine.hii.StringCount();
    Press(SCAN_RIGHT, 16);
    Press(SCAN_LEFT, 16);
    EXPECT_EQ(machine.hii.StringCount(), strings);
}

TEST_F(FrameTest, TheHelpIconGoesWithTheHelp) {
    const FakeDisplay::Area icon{11, 595, 26, 26};
    const auto blank = [&] { return machine.display.CountPixels(0x16181B, icon) == icon.width * icon.height; };
    EnterSetup();
    EXPECT_FALSE(blank());
    Open({"Tool", "Memory Module Information"});
    EXPECT_TRUE(blank()) << "nothing on this page takes the focus, so it has no help";
    SavePicture("information_page");
    const auto width = [](const SETUP_ITEM& item) { return item.Widget->GetNode()->GetWidth(); };
    EXPECT_EQ(width(Find("DIMM_A1")), ScaleX(800));
    EXPECT_EQ(width(Find("Module Size")), ScaleX(500));
    EXPECT_EQ(width(*Find("Speed").Parent->Children.back()), ScaleX(250));
    Press(SCAN_ESC);
    EXPECT_FALSE(blank());
}

TEST_F(FrameTest, SubPagesAreLeftTheWayTheyWereEntered) {
    EnterSetup();
    Open({"Monitor", "Sorelfan Configuration"});
    Press(SCAN_DOWN);
    const std::string link = Focused();
    Press(kEnter);
    const std::string path = "Monitor\\Sorelfan Configuration\\" + link;
    EXPECT_TRUE(Shows(path));
    SavePicture("sub_page");

    Open({"Boot", "Monitor"});
    EXPECT_TRUE(Shows(path)) << "a tab returns to the page last opened under it";
    Click(path);
    EXPECT_EQ(Focused(), link);
    Press(SCAN_ESC);
    EXPECT_EQ(Focused(), "Sorelfan Configuration");
    EXPECT_LT(Find("Sorelfan Configuration").Node()->GetBounds().Bottom, 577) << "scrolled into view";
    Press(SCAN_ESC);
    EXPECT_TRUE(Shows("Quit without saving?"));
}

// A page below another has its path on top, a tab's own page under the root too, though there is nothing above it
// to go back to. A page without a parent has none.
TEST_F(FrameTest, APageUnderTheRootShowsItsPathAboveItsRows) {
    EnterSetup();
    EXPECT_THAT(Texts(), Contains("Main").Times(1)) << "no parent, no path";
    FindPageByKey(10012)->ParentPageId = FindPageByKey(kRootForm)->PageId;
    Open({"Monitor"});
    const EFI_FORM_ID monitor = OpenForm();
    std::vector<const SETUP_ITEM*> titled;
    FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
        if (item.Widget && item.Value.AsText() && *item.Value.AsText() == u"Monitor") {
            titled.push_back(&item);
        }
        return false;
    });
    ASSERT_EQ(titled.size(), 2u) << "the tab and the page's path";
    const SETUP_ITEM& header =
        *std::ranges::max(titled, {}, [](const SETUP_ITEM* item) { return item->Node()->GetAbsoluteY(); });
    Press(SCAN_UP);
    EXPECT_TRUE(header.Widget->IsFocused()) << "above the first row";
    Press(kEnter);
    Click(header);
    EXPECT_EQ(OpenForm(), monitor);
    EXPECT_FALSE(Shows("Quit without saving?"));

    Open({"Pinlist"});
    EXPECT_THAT(Texts(), Contains("Pinlist").Times(1)) << "the favourites are a list, not a page";
}

TEST_F(FrameTest, ALongPageIsFoundAsItWasLeft) {
    EnterSetup();
    Open({"Tuning"});
    Press(SCAN_END);
    Press(SCAN_UP, 4);
    const std::string row = Focused();
    const int top = Find(row).Node()->GetAbsoluteY();
    Press(SCAN_RIGHT);
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), row);
    EXPECT_NEAR(Find(row).Node()->GetAbsoluteY(), top, 2) << "End leaves a margin under the last row";
}

TEST_F(FrameTest, TabReachesEveryBarAndComesBack) {
    EnterSetup();
    Press(SCAN_END);
    Press(u'\t');
    EXPECT_EQ(Focused(), "Last Modified");
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), "Search on FAQ");
    Press(kEnter);
    EXPECT_TRUE(Shows("Search for more answers in the FAQ page."));
    SavePicture("faq");
    Press(u'\t');
    EXPECT_FALSE(Shows("Search for more answers in the FAQ page."));
    Press(SCAN_RIGHT, 2);
    EXPECT_EQ(Focused(), "Pinlist(F3)");
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), "Security");
}

TEST_F(FrameTest, HeaderButtonsHaveTooltipsAndShareTheirToolsWithTheKeys) {
    static int searches;
    searches = 0;
    EnterSetupWith([] { gSetupPlugins.OpenSearchPage = +[] { ++searches; }; });
    const CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    const SETUP_ITEM& led = Find("LUMO ON/OFF(F4)");
    MoveTo(led);
    EXPECT_THAT(ToUtf8(tooltip.GetText()), HasSubstr("Stealth Mode"));
    EXPECT_TRUE(tooltip.GetNode()->IsVisible());
    // The long hint stands left of the button and just under it, wherever the pointer entered.
    EXPECT_EQ(tooltip.GetNode()->GetBounds().Right, led.Node()->GetBounds().Left - 5);
    EXPECT_EQ(tooltip.GetNode()->GetBounds().Top, led.Node()->GetBounds().Bottom + 3);
    EXPECT_EQ(tooltip.GetNode()->GetWidth(), 295);
    // As high as its lines and the padding under them, with no room to spare.
    const CViewNode* lines = tooltip.GetNode()->GetLastChild();
    EXPECT_EQ(tooltip.GetNode()->GetHeight(), lines->GetY() + lines->GetHeight() + 3);
    EXPECT_LT(tooltip.GetNode()->GetHeight(), 200);
    SavePicture("tooltip");
    // A short hint stands 32 under the pointer in a box of its text's size, narrower than the 115 it needs as room.
    const SETUP_ITEM& search = Find("Search(F9)");
    MoveTo(search);
    EXPECT_EQ(ToUtf8(tooltip.GetText()), "Search");
    const CViewNode* cursor = CRootElement::GetInstance().GetCursorNode();
    const UI_RECT hint = tooltip.GetNode()->GetBounds();
    EXPECT_EQ(std::tuple(hint.Left, hint.Top), std::tuple(cursor->GetX(), cursor->GetY() + 32));
    EXPECT_LT(hint.Width(), 115);
    CRootElement::GetInstance().GetTooltip().SetText(u"Search");
    EXPECT_EQ(tooltip.GetNode()->GetBounds(), hint) << "the box as the text sizes it";

    Click("Search(F9)");
    Press(SCAN_F9);
    Press({SCAN_F9, EFI_LEFT_CONTROL_PRESSED});
    EXPECT_EQ(searches, 2);
}

// A header button's box reaches 6 pixels before its icon and 8 past the end of its caption, and takes the pointer
// over all of it.
TEST_F(FrameTest, AToolButtonsBoxReachesPastItsIconAndItsCaption) {
    EnterSetup();
    for (const char* caption : {"Search(F9)", "LUMO ON/OFF(F4)"}) {
        const SETUP_ITEM& button = Find(caption);
        const auto& widget = static_cast<const CButton&>(*button.Widget);
        const UI_RECT box = button.Node()->GetBounds();
        const CTextElement& text = widget.GetTextElement();
        // The letters start 2 pixels into the caption's node.
        const int caption_end = text.GetNode()->GetBounds().Left + 2 + text.MeasureWidth(text.GetText());
        EXPECT_EQ(box.Right - caption_end, 8) << caption;
        EXPECT_EQ(button.Node()->GetFirstChild()->GetFirstChild()->GetBounds().Left - box.Left, 6) << caption;
        pointer->MoveTo(box.Right - 1, (box.Top + box.Bottom) / 2);
        Settle();
        EXPECT_TRUE(widget.IsHovered()) << caption;
    }
}

// A link's prompt stands in the middle of its row's height, as the texts of the other rows do.
TEST_F(FrameTest, ALinksPromptStandsInTheMiddleOfItsRow) {
    EnterSetup();
    Open({"Advanced"});
    const SETUP_ITEM& link = Find("Trusted Computing");
    const UI_RECT box = link.Node()->GetBounds();
    const UI_RECT text = static_cast<const CButton&>(*link.Widget).GetTextElement().GetNode()->GetBounds();
    EXPECT_EQ(box.Height(), theme::kFieldHeight);
    EXPECT_EQ(text.Top - box.Top, (box.Height() - text.Height()) / 2);
}

// The bottom bar's buttons are 150 wide where their captions are shorter, and a caption longer than that widens its
// own; after each new caption as after the first.
TEST_F(FrameTest, TheBottomBarsButtonsAreAtLeastAsWideAsTheBarAsks) {
    EnterSetup();
    for (const char* caption : {"Last Modified", "VexoMode(F7)", "Hot Keys", "Search on FAQ"}) {
        const SETUP_ITEM& button = Find(caption);
        EXPECT_EQ(button.Node()->GetWidth(), 150) << caption;
        auto& widget = static_cast<CButton&>(*button.Widget);
        widget.SetText(u"A caption far longer than the bar's buttons");
        Settle();
        const CTextElement& text = widget.GetTextElement();
        EXPECT_GT(button.Node()->GetWidth(), 150) << caption;
        EXPECT_FALSE(text.IsCutOff()) << caption;
        EXPECT_GE(button.Node()->GetBounds().Right,
                  text.GetNode()->GetBounds().Left + text.MeasureWidth(text.GetText()));
        widget.SetText(u"Go");
        Settle();
        EXPECT_EQ(button.Node()->GetWidth(), 150) << caption;
    }
}

// A tenth and an eleventh language: the header's list has room for all; the question's list, above its row, shows ten
// rows at most and brings each of the others into view as the highlight reaches it (a wheel step moves it one row).
TEST_F(FrameTest, EveryLanguageComesIntoViewInBothLists) {
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid},
                      ByteWriter().String8(std::string(kLanguageCodes) + ";it-IT;es-ES").bytes(), kVolatileRuntime);
    EnterSetup();
    const size_t last = kLanguageTags.size() + 1;
    ASSERT_EQ(gLanguages.size(), last + 1);
    const auto shown_rows = [this] {
        Settle();
        const SETUP_ITEM* item =
            FindItem(*gRun.ShownPage, [](const SETUP_ITEM& item) { return item.Kind == ElementKind::kOptionList; });
        const COptionList* list = item ? item->WidgetAs<COptionList>() : nullptr;
        if (!list) {
            const CViewNode* focused = CFocusManager::GetInstance().GetFocused();
            const SETUP_ITEM* box = FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& i) { return i.Node() == focused; });
            list = box && box->Kind == ElementKind::kDropDown ? &box->WidgetAs<CDropDown>()->GetList() : nullptr;
        }
        // The rows show through the view that scrolls them, inside the list's box. Of a row that it does not show
        // whole, it shows at most a strip lower than the box's inset, where no text stands.
        constexpr int kInset = 3;
        std::vector<size_t> rows;
        for (size_t row = 0; list && row < list->GetOptionCount(); ++row) {
            const UI_RECT view = list->GetRow(row).GetNode()->GetParent()->GetParent()->GetBounds();
            const UI_RECT bounds = list->GetRow(row).GetNode()->GetBounds();
            if (bounds.Top >= view.Top && bounds.Bottom <= view.Bottom) {
                rows.push_back(row);
            } else {
                EXPECT_LT(view.Intersection(bounds).Height(), kInset) << "row " << row << " is cut off";
            }
        }
        return rows;
    };

    Click("English");
    EXPECT_EQ(shown_rows().size(), last + 1);
    SavePicture("language_popup_ten");
    Press(SCAN_ESC);

    Select("System Language");
    Press(kEnter);
    std::vector<size_t> rows = shown_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 0U);
    EXPECT_LT(rows.back(), last);
    Press(SCAN_DOWN, static_cast<int>(last));
    rows = shown_rows();
    EXPECT_EQ(rows.back(), last);
    SavePicture("language_drop_down_ten");
}

TEST_F(FrameTest, MonitorKeepsItsLastReadingWhenTheBoardGivesNone) {
    static std::optional<std::u16string> temperature;
    temperature = u"41°C";
    EnterSetupWith([] {
        gBoardInfo.GetBoardInfoText =
            +[](BOARD_INFO_ID id) { return id == BOARD_INFO_CPU_TEMPERATURE ? temperature : std::nullopt; };
    });
    EXPECT_TRUE(Shows("41°C"));
    temperature = u"58°C";
    machine.processor.RunFor(5s);
    EXPECT_TRUE(Shows("58°C"));
    temperature.reset();
    machine.processor.RunFor(5s);
    EXPECT_TRUE(Shows("58°C"));
}

TEST_F(FrameTest, MonitorRenewsOneReadingATickInTheBoardsOrder) {
    static std::vector<BOARD_INFO_ID> asked;
    EnterSetupWith([] {
        gBoardInfo.GetBoardInfoText = +[](BOARD_INFO_ID id) -> std::optional<std::u16string> {
            asked.push_back(id);
            return Format(u"%d", id);
        };
    });
    asked.clear();
    machine.processor.RunFor(6s);
    // The unshown second DRAM voltage takes its turn too, so a round is twelve ticks.
    const std::vector<BOARD_INFO_ID> round = {
        BOARD_INFO_CPU_TEMPERATURE,
        BOARD_INFO_BASE_CLOCK,
        BOARD_INFO_CORE_VOLTAGE,
        BOARD_INFO_CORE_RATIO,
        BOARD_INFO_CPU_FREQUENCY,
        BOARD_INFO_MEMORY_FREQUENCY,
        BOARD_INFO_DRAM_VOLTAGE,
        BOARD_INFO_DRAM_VOLTAGE_CD,
        BOARD_INFO_MEMORY_SIZE,
        BOARD_INFO_12V,
        BOARD_INFO_5V,
        BOARD_INFO_3V3,
    };
    const auto start = std::ranges::find(asked, BOARD_INFO_CPU_TEMPERATURE);
    ASSERT_GE(asked.end() - start, 2 * std::ssize(round));
    for (size_t i = 0; i < 2 * round.size(); ++i) {
        EXPECT_EQ(start[static_cast<ptrdiff_t>(i)], round[i % round.size()]) << i;
    }
}

TEST_F(FrameTest, TimingQuestionsShowLiveColumns) {
    static int reading;
    reading = 16;
    EnterSetupWith([] {
        gBoardInfo.QueryDramTimingItem =
            +[](EFI_STRING_ID prompt) { return prompt == 0x455 ? std::optional<UINT8>(1) : std::nullopt; };
        gBoardInfo.GetDramTimingText = +[](EFI_STRING_ID, UINT8 column) { return Format(u"%d/%d", column, reading); };
    });
    Open({"Tuning"});
    EXPECT_THAT(Texts(), IsSupersetOf({"0/16", "1/16"}));
    EXPECT_FALSE(Shows("2/16"));
    reading = 18;
    machine.processor.RunFor(4s);
    EXPECT_THAT(Texts(), IsSupersetOf({"0/18", "1/18"}));
}

TEST_F(FrameTest, ATimingColumnOutOfViewWaitsOnlyWhereThereIsAPointer) {
    static std::array<int, 2> asked;
    EnterSetupWith([] {
        gBoardInfo.QueryDramTimingItem =
            +[](EFI_STRING_ID prompt) { return prompt == 0x455 ? std::optional<UINT8>(1) : std::nullopt; };
        gBoardInfo.GetDramTimingText = +[](EFI_STRING_ID, UINT8 column) {
            ++asked.at(column);
            return Format(u"%d/16", column);
        };
    });
    Open({"Tuning"});
    Find("0/16").Node()->SetX(-5000);
    asked = {};
    machine.processor.RunFor(4s);
    EXPECT_EQ(asked[0], 0);
    EXPECT_GT(asked[1], 0);
    CInputManager::GetInstance().SetPointerDevice(nullptr);
    asked = {};
    machine.processor.RunFor(4s);
    EXPECT_GT(asked[0], 0);
    EXPECT_GT(asked[1], 0);
}

TEST_F(FrameTest, FavouritesWorkInPlaceAndKeepTheirOwnPath) {
    EnterSetupWith([] { gSetupPlugins.GetFavourites = FindDefaultFavourites; });
    EXPECT_EQ(FindDefaultFavourites().size(), 10u);
    Open({"Pinlist"});
    SavePicture("favourites");
    Choose("Fast Boot", "Enabled");
    Open({"SATA Configuration"});
    EXPECT_TRUE(Shows("Pinlist\\SATA Configuration"));
    Press(SCAN_ESC);
    EXPECT_EQ(OpenForm(), kFavouritesForm);
    Open({"Boot"});
    EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
}

TEST_F(FrameTest, GoingToAQuestionOpensItsPageUnderItsTab) {
    EnterSetup();
    const CONTROL_INFO* question = FindPageByKey(10300)->Controls.back();
    GoToQuestion(*question);
    Settle();
    EXPECT_TRUE(Shows("Boot\\Boot Configuration"));
    EXPECT_EQ(Focused(), "Setup Animation");
    Press(SCAN_ESC);
    EXPECT_EQ(OpenForm(), kBootForm);
}

TEST_F(FrameTest, TheDateRowSetsTheClockAndTheTimeRowFollowsIt) {
    EnterSetup();
    EFI_TIME before{};
    gRT->GetTime(&before, nullptr);
    const std::string time = ValueOf("System Time");
    Select("System Date");
    Press(kEnter);
    Press(SCAN_UP);
    machine.processor.RunFor(2s);
    SavePicture("date_picker");
    EXPECT_EQ(ValueOf("System Time"), time) << "no refresh under an open picker";
    Press(kEnter);
    machine.processor.RunFor(2s);
    EXPECT_NE(ValueOf("System Time"), time);
    EFI_TIME after{};
    gRT->GetTime(&after, nullptr);
    EXPECT_EQ(after.Day, before.Day + 1);
    EXPECT_EQ(after.Hour, before.Hour);

    // A click takes the focus; only Enter opens the pop-up.
    const SETUP_ITEM& picker = *Find("System Time").Parent->Children.back();
    Click(picker);
    EXPECT_LE(picker.Node()->GetHeight(), theme::kFieldHeight);
    Press(kEnter);
    EXPECT_GT(picker.Node()->GetHeight(), 2 * theme::kFieldHeight);
    EXPECT_LE(picker.Node()->GetBounds().Bottom, 577) << "scrolled into view";
}

// The row gives the picker's parts their sizes and its pop-up the row's value column: on a screen of another size the
// scaled sizes still make three columns inside it, with Set and Cancel beneath them.
TEST_F(FrameTest, TheDatePickersPartsStandInThreeColumnsOnAScaledScreen) {
    machine.display.SetModes({{800, 600}, {1280, 1024}}, 1);
    EnterSetup();
    ASSERT_EQ(machine.display.width(), 1280u);
    Select("System Date");
    Press(kEnter);
    SavePicture("date_picker_scaled");
    const auto* picker = Find("System Date").Parent->Children.back()->WidgetAs<CPicker>();
    ASSERT_TRUE(picker->IsOpen());
    const auto bounds = [](const CViewNode* node) { return node->GetBounds(); };
    const UI_RECT whole = bounds(picker->GetNode());
    for (size_t column = 0; column < 3; ++column) {
        const UI_RECT up = bounds(picker->GetButtons(CPicker::GROUP_UP)[column]->GetNode());
        const UI_RECT field = bounds(picker->GetField(column).GetNode());
        const UI_RECT down = bounds(picker->GetButtons(CPicker::GROUP_DOWN)[column]->GetNode());
        EXPECT_EQ(up.Left, field.Left) << column;
        EXPECT_EQ(down.Left, field.Left) << column;
        EXPECT_EQ(up.Bottom, field.Top) << column;
        EXPECT_EQ(field.Bottom, down.Top) << column;
        EXPECT_GT(field.Width(), 0) << column;
        EXPECT_LE(field.Right, whole.Right) << column;
        const CTextElement& part = picker->GetField(column);
        EXPECT_LE(part.MeasureWidth(part.GetText()), field.Width()) << column;
    }
    for (const CPicker::BUTTON_GROUP group : {CPicker::GROUP_SET, CPicker::GROUP_CANCEL}) {
        const UI_RECT button = bounds(picker->GetButtons(group)[0]->GetNode());
        EXPECT_EQ(button.Top, bounds(picker->GetButtons(CPicker::GROUP_DOWN)[0]->GetNode()).Bottom) << group;
        EXPECT_GT(button.Height(), 0) << group;
        EXPECT_LE(button.Bottom, whole.Bottom) << group;
        EXPECT_LE(button.Right, whole.Right) << group;
    }

    // And the pointer reaches them there.
    const auto click = [this](const CButton* button) {
        const UI_RECT place = button->GetNode()->GetBounds();
        Click(place.Left + place.Width() / 2, place.Top + place.Height() / 2);
    };
    const std::string before = ValueOf("System Date");
    click(picker->GetButtons(CPicker::GROUP_UP)[2]);
    click(picker->GetButtons(CPicker::GROUP_SET)[0]);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_EQ(ValueOf("System Date"), before.substr(0, 6) + std::to_string(std::stoi(before.substr(6)) + 1));
}

TEST_F(FrameTest, ANumberOutOfRangeIsRefusedInPlace) {
    EnterSetup();
    Open({"Tuning", "Boost Limits"});
    Select("Thermal Limit (°C)");
    Type(u"12");
    Press(kEnter);
    EXPECT_TRUE(Shows("Invalid Input Range"));
    EXPECT_EQ(Focused(), "Ok");
    Press(kEnter);
    EXPECT_EQ(ValueOf("Thermal Limit (°C)"), "95");
    EXPECT_EQ(Focused(), "Thermal Limit (°C)");

    Type(u"12");
    Press(SCAN_F10);
    EXPECT_TRUE(Shows("Invalid Input Range"));
    Press(kEnter);
    EXPECT_TRUE(Shows("Save configuration and reset?"));
    EXPECT_EQ(Focused(), "Ok");
    Press(SCAN_ESC);

    Type(u"12");
    Open({"Boot"});
    Press(kEnter);
    EXPECT_TRUE(Shows("Hardware Monitor"));
    EXPECT_NE(Focused(), "");
}

TEST_F(FrameTest, FillsAScreenThatHasNoModeOfTheDesignWidth) {
    machine.display.SetModes({{800, 600}, {1280, 1024}}, 1);
    EnterSetup();
    ASSERT_EQ(machine.display.width(), 1280u);
    Open({"Tuning"});
    Click(*Find("Memory Frequency").Parent->Children.back());
    SavePicture("scaled");
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_EQ(ValueOf("Memory Frequency"), "DDR4-2133");
    Press(SCAN_F5);
    EXPECT_EQ(Find("Ok").Node()->GetBounds(), UI_RECT::FromSize(650, 712, 162, 46));
    EXPECT_EQ(machine.display.Pixel(1279, 600), 0x2B2C2Du);
}

// The header's background as the canvas stretches it to the bar: what the bar must show on every screen.
std::vector<UINT32> StretchedHeaderBackground(int width, int height) {
    COffscreenCanvas canvas(width, height);
    canvas.Begin(0, CImageCache::GetInstance().GetImage({image::kHeaderBackground}), 1, false, false);
    std::vector<UINT32> pixels;
    std::ranges::transform(canvas.GetPixels(), std::back_inserter(pixels), [](UINT32 argb) { return argb & 0xFFFFFF; });
    return pixels;
}

TEST_F(FrameTest, TheStoredStretchOfTheHeaderIsTheCanvasStretchPixelForPixel) {
    EnterSetup();
    const SkBitmap* stored = CImageCache::GetInstance().GetImage({image::kAdvancedHeaderBackground});
    ASSERT_EQ(stored->width(), kDesignWidth);
    ASSERT_EQ(stored->height(), 75);
    const std::vector<UINT32> stretched = StretchedHeaderBackground(kDesignWidth, 75);
    size_t differing = 0;
    for (size_t pixel = 0; pixel < stretched.size(); ++pixel) {
        differing += (PixelsOf(*stored)[pixel] & 0xFFFFFF) != stretched[pixel];
    }
    EXPECT_EQ(differing, 0u);
}

class HeaderBarTest : public FrameTest, public testing::WithParamInterface<FakeDisplay::Resolution> {
protected:
    static bool ShowsPicture(const CViewNode& node, const SkBitmap* picture) {
        if (node.GetBackgroundImage() == picture) {
            return true;
        }
        for (const CViewNode* child : node.Children()) {
            if (ShowsPicture(*child, picture)) {
                return true;
            }
        }
        return false;
    }
};

// Between the clock and the tool buttons nothing covers the bar's background, on the design grid, where the stretch
// comes from the build, as on a smaller screen, where the source is stretched as it is drawn.
TEST_P(HeaderBarTest, ShowsItsBackgroundStretchedToTheBar) {
    const auto [width, height] = GetParam();
    machine.display.SetModes({{width, height}}, 0);
    EnterSetup();
    ASSERT_EQ(machine.display.width(), width);
    const SkBitmap* stored = CImageCache::GetInstance().GetImage({image::kAdvancedHeaderBackground});
    EXPECT_EQ(ShowsPicture(*CRootElement::GetInstance().GetScreenNode(), stored), width == kDesignWidth);
    const int bar_width = ScaleX(kDesignWidth);
    const int bar_height = ScaleY(75);
    const std::vector<UINT32> stretched = StretchedHeaderBackground(bar_width, bar_height);
    size_t differing = 0;
    for (int y = 0; y < bar_height; ++y) {
        for (int x = ScaleX(190); x < ScaleX(206); ++x) {
            differing += machine.display.Pixel(x, y) != stretched[static_cast<size_t>(y * bar_width + x)];
        }
    }
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeaderBarTest,
                         testing::Values(FakeDisplay::Resolution{1024, 768}, FakeDisplay::Resolution{800, 600}));

// One list for the whole run: each entry is a page that was left, under the top-level page that the link led into.
TEST_F(FrameTest, TheSubPageHistoryGoesBackTheWayTheLinksLed) {
    EnterSetup();
    const PAGE_INFO* c = nullptr;
    for (const PAGE_INFO& page : gPageList) {
        const PAGE_INFO* parent = FindPageById(page.PageId) ? GetParentPage(page) : nullptr;
        if (parent && GetParentPage(*parent) && !GetParentPage(*GetParentPage(*parent))) {
            c = &page;
            break;
        }
    }
    ASSERT_TRUE(c);
    const UINT16 b = c->ParentPageId;
    const UINT16 a = FindPageById(b)->ParentPageId;
    EXPECT_EQ(GetTopLevelPageKey(c->PageId), FindPageById(a)->FormId);

    SubPageHistory history;
    history.RememberSubPage(a, b);
    history.RememberSubPage(b, c->PageId);
    SubPageHistory back = history;
    EXPECT_EQ(back.RecallSubPage(c->PageId), b);
    EXPECT_EQ(back.RecallSubPage(b), a);
    EXPECT_EQ(back.RecallSubPage(a), 0);

    // An entry for the page being left is passed over.
    SubPageHistory leaving = history;
    EXPECT_EQ(leaving.RecallSubPage(b), a);

    // A link from C back to A forgets B, and A itself: Esc on C then finds nothing and goes to C's parent.
    history.RememberSubPage(c->PageId, a);
    EXPECT_EQ(history.RecallSubPage(c->PageId), 0);
}

TEST_F(FrameTest, WithoutAPointerSetupIsRefusedOnceTheModeOfTheDesignWidthIsTaken) {
    machine.display.SetModes({{800, 600}, {1024, 768}}, 0);
    LoadSetup();
    // As a boot image may leave it.
    auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    ASSERT_EQ(gop->SetMode(gop, 0), EFI_SUCCESS);
    ASSERT_EQ(machine.display.width(), 800u);
    machine.handles.RemoveAll(POINTER_DEVICE_PROTOCOL::kGuid);
    EXPECT_EQ(EnterGraphicalSetup(), EFI_NOT_FOUND);
    EXPECT_EQ(machine.display.width(), 1024u);
    EXPECT_FALSE(gRun.CurrentPage);
}

// A display may list other 1024-wide modes before 1024 x 768; the pages are laid out for 1024 x 768.
TEST_F(FrameTest, TakesTheDesignModeOverOtherModesOfItsWidth) {
    machine.display.SetModes({{1024, 600}, {1920, 1080}, {1024, 768}}, 1);
    EnterSetup();
    EXPECT_EQ(machine.display.height(), 768u);
    EXPECT_EQ(gScaleY, 1.0F);
}

TEST_F(FrameTest, TakesAnotherModeOfTheDesignWidthWhereThereIsNoDesignMode) {
    machine.display.SetModes({{1920, 1080}, {1024, 600}}, 0);
    EnterSetup();
    EXPECT_EQ(machine.display.height(), 600u);
}

// A text box over the setup may close while a dialog runs: the dialog and the page under it come back at once.
TEST_F(FrameTest, ARepaintAskedForDuringADialogPaintsTheWholeScreenAtOnce) {
    EnterSetup();
    bool answered = false;
    ShowPage(style::Page().Add(style::Button(u"Open", [&] {
        GuiMessageBox(u"Title", u"Message");
        answered = true;
    })));
    Press(kEnter);
    ASSERT_TRUE(Shows("Message"));
    machine.display.blits.clear();
    RepaintGraphicalSetup();
    Settle();
    const FakeDisplay::Area screen{0, 0, machine.display.width(), machine.display.height()};
    EXPECT_THAT(machine.display.blits, testing::Contains(screen));
    EXPECT_FALSE(answered);
    Press(kEnter);
    EXPECT_TRUE(answered);
}

// The fields take the focus from the picker and so from its row, whose help gives way to the page's while a part is
// edited; closing gives the focus and the help back to the row.
TEST_F(FrameTest, ADateBeingEditedGivesItsHelpBackOnClosing) {
    EnterSetup();
    Press(SCAN_DOWN);
    ASSERT_EQ(Focused(), "System Date");
    ASSERT_THAT(Texts(), Contains(HasSubstr("Sets the date")));
    for (const Key key : {kEnter, Key(SCAN_RIGHT), Key(SCAN_DOWN)}) {
        Press(key);
        EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Sets the date"))));
    }
    Press(SCAN_ESC);
    EXPECT_EQ(Focused(), "System Date");
    EXPECT_THAT(Texts(), Contains(HasSubstr("Sets the date")));
}

}  // namespace
