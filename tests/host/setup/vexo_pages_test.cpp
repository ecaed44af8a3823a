// VEXO Mode, the start page and its boot pages, the header's popups and the date and time dialog.

#include "boot/menu/boot_now.h"
#include "engine/engine_state.h"
#include "engine/languages.h"
#include "platform/load_option.h"
#include "platform/print.h"
#include "platform/services.h"
#include "setup/fan_chart_points.h"
#include "setup/pages/boot_order_list.h"
#include "setup/pages/vexo/oc_mode_card.h"
#include "setup/style.h"
#include "tests/support/setup_test.h"
#include "ui/controls/busy_spinner.h"
#include "ui/image_ids.h"
#include "ui/input/focus_manager.h"

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsSupersetOf;

namespace {

// The start page's tiles as 16-bit numbers from left to right, low byte first: 8, 0, 5, 0 puts
// tile 8 before tile 5.
constexpr VariableId kLayoutOrder{u"FPLayoutOrder", Guid("4DB88A62-6721-47A0-9082-280B00323594")};
constexpr UINT16 kEnterSetupTile = 5;
constexpr UINT16 kBootTile = 8;
constexpr UINT16 kBbsMenuTile = 9;
constexpr VariableId kLedData{u"SetupLedData", kSetupGuid};
constexpr size_t kFunctionalLeds = 314;
// Byte of the stored settings that holds the tuning mode: 1 is shown as "Normal" and 2 as "ORVA
// Optimal".
constexpr size_t kOcMode = 622;

// Adds lookups by kind, by tile number and by text to the setup fixture. They search the page in
// front, so with a popup or dialog open they find its items and not those of the page beneath.
class PagesTest : public SetupTest {
protected:
    // Boot0000 "Disk 0" and so on, in that order.
    void AddDisks(UINT16 count) {
        std::vector<UINT16> order;
        for (UINT16 number = 0; number < count; ++number) {
            AddBootOption(number, Format(u"Disk %d", number), FailingLoader);
            order.push_back(number);
        }
        SetBootOrder(order);
    }

    // A UEFI load option begins with its 32-bit attributes, hence offset 0. The option must
    // already be stored.
    void SetAttributes(UINT16 number, UINT32 attributes) {
        Bytes option = *machine.nvram.Get(BootOptionVariable(number));
        Store(option, 0, attributes);
        machine.nvram.Set(BootOptionVariable(number), option);
    }

    void EnterVexoMode() {
        EnterSetup();
        Press(SCAN_F7);
    }

    void EnterStartPage() {
        EnterSetup();
        Press(SCAN_ESC);
        Click("Ok");
    }

    // In one leap, as a fast hand does.
    void Drag(const SETUP_ITEM& from, const SETUP_ITEM& to) {
        MoveTo(from);
        pointer->SetButton(POINTER_CODE_PRIMARY);
        // The press has to be handled over the source before the pointer jumps, or the drag would
        // have nothing to pick up.
        Settle();
        MoveTo(to);
        pointer->SetButton(POINTER_CODE_NONE);
        Settle();
    }
    void Drag(std::string_view from, std::string_view to) { Drag(Find(from), Find(to)); }

    // A start page tile carries no text: it is known by the number that the stored order gives it.
    static const SETUP_ITEM& Tile(UINT16 id) {
        const SETUP_ITEM* tile = FindItem(*gRun.ShownPage, [id](const SETUP_ITEM& item) {
            // Not every item need have a node, so that is checked before its id is read.
            return item.Kind == ElementKind::kButton && item.Node() && item.Node()->GetId() == id;
        });
        EXPECT_TRUE(tile) << "tile " << id;
        return *tile;
    }

    // The callback returns false so that the walk covers the whole page. The items come in the
    // order of the walk, and callers pick them by index.
    static std::vector<const SETUP_ITEM*> ItemsOf(ElementKind kind) {
        std::vector<const SETUP_ITEM*> items;
        FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
            if (item.Kind == kind) {
                items.push_back(&item);
            }
            return false;
        });
        return items;
    }

    // In the clock dialog, February 29, 2024, 10:05 reads "02", "29", "2024", "10", "05" and then
    // the seconds.
    static std::vector<std::string> Fields() {
        std::vector<std::string> texts;
        for (const SETUP_ITEM* field : ItemsOf(ElementKind::kEditBox)) {
            texts.push_back(ToUtf8(GetFieldText(*field)));
        }
        return texts;
    }

    // The clock is set before setup starts, and the dialog then begins with that time. Members the
    // caller leaves out are zero.
    void OpenClock(const EFI_TIME& time) {
        gRT->SetTime(&time);
        EnterSetup();
        Click(*ItemsOf(ElementKind::kClock).front());
    }

    // Only for use after a save, when the variable exists.
    Bytes StoredSetup() { return *machine.nvram.Get(kSetupVariable); }
};

TEST(OcModeSteps, NeverChooseCustomizedNorAModeThatTheProcessorLacks) {
    // A state is the current mode and a limit on the modes. With 4 the steps go round 0, 1 and 2,
    // so one back from 0 is 2; mode 3 can be left but not reached. Skipping power saving passes
    // over 0, so from 1 both directions lead to 2. With a limit of 2 the only other mode is 0, and
    // it is taken in spite of the flag. With 1 or 0 the mode stays.
    const struct {
        OC_MODE_STATE from;
        bool skip_power_saving;
        UINT8 previous;
        UINT8 next;
    } kCases[] = {
        {{0, 4}, false, 2, 1}, {{1, 4}, false, 0, 2}, {{2, 4}, false, 1, 0}, {{3, 4}, false, 2, 0},
        {{1, 4}, true, 2, 2},  {{2, 4}, true, 1, 1},  {{3, 4}, true, 2, 1},  {{1, 2}, true, 0, 0},
        {{0, 1}, false, 0, 0}, {{1, 0}, false, 1, 1},
    };
    for (const auto& c : kCases) {
        // The pointer difference is the row's index in the table, which a failure then prints.
        EXPECT_EQ(StepOcMode(c.from, false, c.skip_power_saving), c.previous) << &c - kCases;
        EXPECT_EQ(StepOcMode(c.from, true, c.skip_power_saving), c.next) << &c - kCases;
    }
}

TEST(BootOrderRearrangement, MovesOnlyTheShownEntriesAndRefusesAnotherSet) {
    // The entries 1, 2 and 3 hold places 0, 2 and 4, and the new sequence 3, 1, 2 is dealt into
    // those places, while 0xFFFF and 9 stay put. An unknown number or a repeated one is refused,
    // and the order keeps its last valid state.
    std::vector<UINT16> order{1, 0xFFFF, 2, 9, 3};
    EXPECT_TRUE(RearrangeBootOrder(order, std::vector<UINT16>{3, 1, 2}));
    EXPECT_FALSE(RearrangeBootOrder(order, std::vector<UINT16>{1, 3, 4}));
    EXPECT_FALSE(RearrangeBootOrder(order, std::vector<UINT16>{1, 1, 3}));
    EXPECT_THAT(order, ElementsAre(3, 0xFFFF, 1, 9, 2));
}

TEST(FanChartPoints, AreRoundedByWayOfWholePercents) {
    // 178 of 255 is 69.8 and becomes 70 percent; 70 percent of 246 is 172, and since the chart
    // counts from the top, the point lies at 74. Across, 50 percent of 495 is 247.5, rounded up to
    // 248.
    FAN_CURVE curve{{0, 20, 50, 75, 100}, {0, 51, 128, 178, 255}};
    FanCurveToChartPoints(curve, 495, 246);
    EXPECT_EQ(curve, (FAN_CURVE{{0, 99, 248, 371, 495}, {246, 197, 123, 74, 0}}));
}

TEST_F(PagesTest, VexoModeShowsTheBoardAndKeepsItsReadingsFresh) {
    AddDisks(3);
    EnterVexoMode();
    EXPECT_THAT(Texts(), IsSupersetOf({"KYT PELMO Q880-T VECTOR BIOS Ver. 2202", "CHA_FAN3", "Normal", "Disk 2"}));
    EXPECT_FALSE(Shows("The system cannot find any bootable devices."));
    EXPECT_THAT(Texts(), Contains(EndsWith(" RPM")));
    const auto spinners = ItemsOf(ElementKind::kBusySpinner);
    ASSERT_EQ(spinners.size(), 6u);
    EXPECT_TRUE(spinners[0]->WidgetAs<CBusySpinner>()->IsRunning());
    EXPECT_EQ(spinners[4]->WidgetAs<CBusySpinner>()->GetShownImageId(), image::kPump);

    // The last child next to the spinner holds the fan's reading. It is copied here, because the
    // item itself changes when a new reading comes in; the wait allows 20 simulated seconds for
    // that.
    const std::u16string speed = *spinners[0]->Parent->Children.back()->Value.AsText();
    EXPECT_TRUE(machine.processor.RunUntil(
        [&] { return *spinners[0]->Parent->Children.back()->Value.AsText() != speed; }, 20s));
    SavePicture("vexo_mode");

    Press(SCAN_F7);
    EXPECT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    // Leaving the page must stop its animation, although the items still exist.
    EXPECT_FALSE(spinners[0]->WidgetAs<CBusySpinner>()->IsRunning());
}

TEST_F(PagesTest, VexoModeSaysWhenNothingCanBoot) {
    EnterVexoMode();
    EXPECT_TRUE(Shows("The system cannot find any bootable devices."));
}

TEST_F(PagesTest, VexoModeSavesItsTuningLedsAndBootOrder) {
    AddDisks(12);
    // Disk 1 is hidden and disk 3 is not active, so neither is listed; both must still keep their
    // places in the stored order.
    SetAttributes(1, LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    SetAttributes(3, 0);
    EnterVexoMode();
    const std::vector<UINT16> before = ReadStoredBootOrder();
    EXPECT_FALSE(Shows("Disk 1") || Shows("Disk 3"));

    // A click on the mode's name moves on by one mode, from 1 to 2.
    Click("Normal");
    EXPECT_TRUE(Shows("ORVA Optimal"));
    Press(SCAN_F4);
    SavePicture("vexo_led_popup");
    // Turns off the functional LEDs as well as both bytes of the LED data, as the checks after the
    // save show.
    Click("Stealth Mode");
    // A disk dropped on an earlier row lands before it, so 4 comes ahead of 0. Dropped on a later
    // row it lands behind, so 5 follows 6 below.
    Drag("Disk 4", "Disk 0");
    Click("Switch all");
    EXPECT_FALSE(Shows("Quiet"));
    Drag("Disk 5", "Disk 6");
    SavePicture("vexo_boot_list");
    Click("Switch all");
    EXPECT_TRUE(Shows("Quiet"));
    // Drags change only what setup holds in memory; the stored order waits for the save.
    EXPECT_EQ(ReadStoredBootOrder(), before);

    SaveAndReset();
    EXPECT_EQ(StoredSetup()[kOcMode], 2);
    EXPECT_EQ(StoredSetup()[kFunctionalLeds], 0);
    EXPECT_EQ(machine.nvram.Get(kLedData), (Bytes{0, 0}));
    // The listed disks are dealt into their own places around 1 and 3, so 0 to 11 becomes 4, 1, 0,
    // 3, 2, 6, 5, 7, 8, 9, 10, 11.
    std::vector<UINT16> expected = before;
    ASSERT_TRUE(RearrangeBootOrder(expected, std::vector<UINT16>{4, 0, 2, 6, 5, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ReadStoredBootOrder(), expected);
}

TEST_F(PagesTest, UpAndDownGoRoundTheCardsOfVexoMode) {
    AddDisks(7);
    EnterVexoMode();
    // The page's first stop, the clock, takes the focus from the frame's row that was left.
    EXPECT_EQ(CFocusManager::GetInstance().GetFocused(), ItemsOf(ElementKind::kClock).front()->Node());
    // A row is entered at its near end: the bottom bar at its first button from above, at its last from below.
    for (const auto& [key, bottom_bar] :
         {std::pair(Key(SCAN_DOWN), "Default(F5)"), std::pair(Key(SCAN_UP), "Search on FAQ")}) {
        std::vector<std::string> reached{Focused()};
        // The second direction goes on from where the first one ended, so the test asks which
        // stops were reached and not in what order.
        for (int step = 0; step < 18; ++step) {
            Press(key);
            reached.push_back(Focused());
        }
        EXPECT_THAT(reached, IsSupersetOf({"SorelFan Control", "Normal", "Switch all", bottom_bar}));
    }
}

TEST_F(PagesTest, EveryRoundOfTheArrowsVisitsEveryCardOfVexoMode) {
    AddDisks(3);
    EnterVexoMode();
    // From the clock into the round.
    Press(SCAN_DOWN);
    // Follows the focus until it is back at its first stop, which is listed only once. The limit
    // of 40 presses ends a round that never closes, and the check on the focus after the call then
    // fails.
    const auto round = [this](Key key) {
        std::vector<const CViewNode*> visited{CFocusManager::GetInstance().GetFocused()};
        for (int step = 0; step < 40; ++step) {
            Press(key);
            if (CFocusManager::GetInstance().GetFocused() == visited.front()) {
                break;
            }
            visited.push_back(CFocusManager::GetInstance().GetFocused());
        }
        return visited;
    };
    // The focus may stand on a whole card rather than on the text within it, so a stop counts if
    // it is the text's node or one of its ancestors.
    const auto reaches = [](const std::vector<const CViewNode*>& visited, std::string_view text) {
        const CViewNode* node = Find(text).Node();
        return std::ranges::any_of(visited,
                                   [node](const CViewNode* v) { return node == v || node->IsDescendantOf(v); });
    };
    for (const auto& [key, bottom_bar] :
         {std::pair(Key(SCAN_DOWN), "Default(F5)"), std::pair(Key(SCAN_UP), "Search on FAQ")}) {
        const std::vector<const CViewNode*> visited = round(key);
        EXPECT_EQ(CFocusManager::GetInstance().GetFocused(), visited.front()) << "the round comes back";
        for (const std::string_view text :
             {"Normal", "SorelFan Control", "Switch all", "Disk 0", "Disk 1", "Disk 2", "Boot Menu(F8)", bottom_bar}) {
            EXPECT_TRUE(reaches(visited, text)) << text;
        }
        // The header is one of the stops: from the bottom bar the arrows go back to the top.
        EXPECT_TRUE(std::ranges::any_of(visited, [](const CViewNode* v) { return v->GetBounds().Bottom <= 90; }));
        // A card that is entered again starts afresh, so that nothing is passed over.
        EXPECT_EQ(round(key), visited);
    }
}

TEST_F(PagesTest, ADiscardedTuningModeIsNotTakenForCustomized) {
    EnterVexoMode();
    Click("Normal");
    Press(SCAN_F7);
    // The mode is taken back while VEXO Mode is out of sight, so that page has to show the
    // restored mode when it returns.
    Press(SCAN_F2);
    Click("Ok");
    Press(SCAN_F7);
    EXPECT_TRUE(Shows("Normal"));
}

TEST_F(PagesTest, HotKeysActOnlyOnThePagesThatTakeThem) {
    EnterVexoMode();
    // Help, previous values and the Pinlist belong to the Advanced frame.
    for (const Key key : {Key(SCAN_F1), Key(SCAN_F2), Key(SCAN_F3)}) {
        Press(key);
        EXPECT_EQ(gRun.ShownPage, gRun.VexoModePage) << key.data.Key.ScanCode;
    }
    Press(SCAN_F5);
    EXPECT_TRUE(Shows("Load Optimized Defaults?"));
    // A question is no main page.
    Press(SCAN_F9);
    Press(SCAN_F10);
    EXPECT_TRUE(Shows("Load Optimized Defaults?"));
    // With the question open, F10 must not put a second one on top of it.
    EXPECT_FALSE(Shows("Save configuration and reset?"));
    Click("Cancel");
    EXPECT_EQ(gRun.ShownPage, gRun.VexoModePage);

    Press(SCAN_F7);
    // On the Advanced frame the same key does ask, so its silence before was due to the page.
    Press(SCAN_F2);
    EXPECT_TRUE(Shows("Load Previous Values?"));
    Click("Cancel");

    Press(SCAN_ESC);
    Click("Ok");
    for (const Key key : {Key(SCAN_F1), Key(SCAN_F2), Key(SCAN_F5), Key(SCAN_F9), Key(SCAN_F10)}) {
        Press(key);
        EXPECT_TRUE(Shows("Start")) << key.data.Key.ScanCode;
        // The shown page and the current page are the same only while no popup lies over the start
        // page.
        EXPECT_EQ(gRun.ShownPage, gRun.CurrentPage) << key.data.Key.ScanCode;
    }
}

TEST_F(PagesTest, LoadingDefaultsDropsTheChoicesOfVexoMode) {
    AddDisks(3);
    EnterVexoMode();
    Click("Normal");
    Drag("Disk 2", "Disk 0");
    // The defaults take back the dragged boot order as well as the tuning mode, so the save below
    // stores neither choice.
    Click("Default(F5)");
    Click("Ok");
    EXPECT_TRUE(Shows("Normal"));
    SaveAndReset();
    EXPECT_EQ(StoredSetup()[kOcMode], 1);
    EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(0, 1, 2));
}

TEST_F(PagesTest, TheStartPageKeepsItsTileOrderWhenSetupSaves) {
    // One tile number alone is no complete order, so the page starts with 5, 6, 7, 8, 9.
    machine.nvram.Set(kLayoutOrder, {9, 0});
    EnterStartPage();
    EXPECT_TRUE(Shows("Start"));
    EXPECT_TRUE(Shows("Copyright (C) 2019 ORVA"));
    EXPECT_LT(Tile(kEnterSetupTile).Node()->GetAbsoluteX(), Tile(kBbsMenuTile).Node()->GetAbsoluteX());
    SavePicture("start_page");
    Drag(Tile(kBootTile), Tile(kEnterSetupTile));
    Click(Tile(kEnterSetupTile));
    // The drag is kept in memory: even after entering setup from the tile, the store holds the old
    // bytes until the save.
    EXPECT_EQ(machine.nvram.Get(kLayoutOrder), (Bytes{9, 0}));
    SaveAndReset();
    EXPECT_EQ(machine.nvram.Get(kLayoutOrder), (Bytes{8, 0, 5, 0, 6, 0, 7, 0, 9, 0}));

    Restart();
    EnterStartPage();
    // Enter without moving opens the leftmost tile, since that one has the focus when the page
    // opens.
    Press(kEnter);
    EXPECT_TRUE(Shows("Boot Order")) << "the first tile is now Boot";
}

// The operating system can write the order too: it is taken only when it names each of the five tiles once.
TEST_F(PagesTest, AStoredTileOrderIsTakenOnlyWhenItNamesEachTileOnce) {
    using Names = std::vector<UINT16>;
    const Names table_order{5, 6, 7, 8, 9};
    // After one valid order come a repeated 6, a 4 that is no tile, a sixth number after a
    // complete set, and a list with only four.
    const struct {
        Bytes Stored;
        Names Shown;
    } cases[] = {
        {{6, 0, 5, 0, 7, 0, 9, 0, 8, 0}, {6, 5, 7, 9, 8}}, {{6, 0, 6, 0, 7, 0, 9, 0, 8, 0}, table_order},
        {{4, 0, 5, 0, 7, 0, 9, 0, 8, 0}, table_order},     {{6, 0, 5, 0, 7, 0, 9, 0, 8, 0, 9, 0}, table_order},
        {{6, 0, 5, 0, 7, 0, 9, 0}, table_order},
    };
    for (const auto& [stored, shown] : cases) {
        machine.nvram.Set(kLayoutOrder, stored);
        EnterStartPage();
        Names from_left = table_order;
        // The tiles are sorted by their position on the screen, which gives the order as the user
        // sees it.
        std::ranges::sort(from_left, {}, [&](UINT16 id) { return Tile(id).Node()->GetAbsoluteX(); });
        EXPECT_EQ(from_left, shown) << testing::PrintToString(stored);
        Restart();
    }
}

TEST_F(PagesTest, ARefusedTileOrderIsAFailedSave) {
    EnterSetup();
    // No tile was moved and no setting was changed. The save writes the order all the same, so
    // this single refusal is enough to make it fail.
    machine.nvram.refuse = [](const VariableName& variable) { return variable.Name == kLayoutOrder.Name; };
    Press(SCAN_F10);
    Press(kEnter);
    EXPECT_TRUE(Shows("ERROR"));
}

TEST_F(PagesTest, TheBootPageStoresRealNumbersThatALaterSaveKeeps) {
    AddDisks(3);
    SetAttributes(2, 0);
    EnterStartPage();
    Click(Tile(kBootTile));
    Drag("Disk 1", "Disk 0");
    SavePicture("boot_page");
    Press(SCAN_ESC);
    // Cancel neither stores the drag nor loses it: the second Esc, confirmed, stores 1, 0, 2.
    Click("Cancel");
    EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(0, 1, 2));
    Press(SCAN_ESC);
    Click("Ok");
    EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(1, 0, 2));

    Click(Tile(kEnterSetupTile));
    // This save must not bring back the order that setup knew before the boot page changed it.
    SaveAndReset();
    EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(1, 0, 2));
}

// The fifth tile stands partly beyond the strip, which scrolls it into view when it takes the focus.
TEST_F(PagesTest, TheBbsMenuBootsTheChosenEntry) {
    AddDisks(3);
    EnterStartPage();
    // Four steps lead from the first tile to the fifth.
    Press(SCAN_RIGHT, 4);
    const UI_RECT tile = Tile(kBbsMenuTile).Node()->GetBounds();
    EXPECT_LE(tile.Right, 90 + 844);
    Press(kEnter);
    SavePicture("bbs_menu");
    EXPECT_EQ(CFocusManager::GetInstance().GetFocused()->GetBounds(), UI_RECT::FromSize(40, 80, 48, 48))
        << "the return button has the focus";
    // Right leaves the return button for the first entry of the list, and Down goes on to the
    // second, which is boot option 1.
    Press(SCAN_RIGHT);
    Press(SCAN_DOWN);
    Press(kEnter);
    EXPECT_THAT(booted, ElementsAre(1));
    EXPECT_EQ(gBootNowChoice, 1);
}

TEST_F(PagesTest, ALanguageIsStoredAtOnceAndTakenBackByLeavingWithoutSaving) {
    const auto stored = [this] { return LoadString8(*machine.nvram.Get(kPlatformLang)); };
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid}, BytesOf("en-US;fr-FR;de-DE"), kVolatileRuntime);
    machine.nvram.Set(kPlatformLang, BytesOf("en-US"));
    EnterSetup();
    Click("English");
    SavePicture("language_popup");
    // A click outside the popup closes it without choosing a language; the button keeps the focus,
    // so Enter opens the popup again.
    Click(700, 600);
    ASSERT_EQ(gRun.ShownPage, gRun.AdvancedFrame);

    Press(kEnter);
    Click(ToUtf8(gLanguages.at(1).Name));
    EXPECT_EQ(stored(), "fr-FR");
    // The language was stored when it was chosen, so leaving without saving has to write the
    // former one back.
    Press(SCAN_ESC);
    Press(kEnter);
    EXPECT_EQ(stored(), "en-US");
    EXPECT_TRUE(Shows("Start"));
}

TEST_F(PagesTest, TheClockDialogRunsUntilItIsEditedAndKeepsTheDateValid) {
    OpenClock({.Year = 2024, .Month = 2, .Day = 29, .Hour = 10, .Minute = 5});
    const std::vector<std::string> first = Fields();
    machine.processor.RunFor(2s);
    EXPECT_NE(Fields(), first);

    Press(SCAN_RIGHT, 2);
    Type(u"2150");
    Press(kEnter);
    const std::vector<std::string> edited = Fields();
    // The year 2150 is brought down to 2097, which is no leap year, so the 29th becomes the 28th.
    // The seconds are left open because they depend on how long the clock ran before the edit.
    EXPECT_THAT(edited, ElementsAre("02", "28", "2097", "10", "05", testing::_));
    // After an edit the dialog stands still; a running clock would overwrite what was typed.
    machine.processor.RunFor(2s);
    EXPECT_EQ(Fields(), edited);
    SavePicture("date_time");

    Click(*ItemsOf(ElementKind::kEditBox)[3]);
    Type(u"7");
    Click("Save");
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    EXPECT_EQ(std::tuple(now.Year, now.Day, now.Hour), std::tuple(2097, 28, 7));
}

// A field takes whatever its digits hold and brings it into the clock's range, without a message.
TEST_F(PagesTest, TheClockDialogFitsEachTypedNumberIntoItsField) {
    // Date fields stop at the nearest limit: month 13 gives 12, day 45 gives 31, year 1990 gives
    // 1998. Time fields go to 00 instead, as hour 24 does. A new month also corrects the day, so
    // February turns the 31st into the 28th.
    const struct {
        size_t Field;  // Month, day, year, hour, minute, second.
        const char16_t* Typed;
        std::vector<std::string> Shown;
    } cases[] = {
        {0, u"13", {"12", "31", "2023"}},
        {0, u"0", {"01", "31", "2023"}},
        {0, u"2", {"02", "28", "2023"}},
        {1, u"0", {"01", "01", "2023"}},
        {1, u"45", {"01", "31", "2023"}},
        {2, u"1990", {"01", "31", "1998"}},
        {3, u"24", {"01", "31", "2023", "00"}},
        {4, u"60", {"01", "31", "2023", "10", "00"}},
        {5, u"75", {"01", "31", "2023", "10", "05", "00"}},
    };
    for (const auto& [field, typed, shown] : cases) {
        OpenClock({.Year = 2023, .Month = 1, .Day = 31, .Hour = 10, .Minute = 5, .Second = 30});
        Click(*ItemsOf(ElementKind::kEditBox)[field]);
        Type(typed);
        Press(kEnter);
        EXPECT_FALSE(Shows("Invalid Input Range")) << ToUtf8(typed);
        const std::vector<std::string> fields = Fields();
        // Only the fields named in the row are compared, so the seconds count just where they were
        // typed.
        EXPECT_EQ(std::vector(fields.begin(), fields.begin() + static_cast<ptrdiff_t>(shown.size())), shown)
            << "field " << field << " typed " << ToUtf8(typed);
        Restart();
    }
}

// February 29 stays in a leap year, the year 2000 among them. In another it becomes the 28th, which the clock takes:
// the 29th would be refused while the dialog closed as though it had saved.
TEST_F(PagesTest, TheClockDialogKeepsFebruaryTheTwentyNinthOnlyInALeapYear) {
    for (const auto& [year, day] : {std::pair(u"2000", "29"), std::pair(u"2024", "29"), std::pair(u"2023", "28")}) {
        // Each round opens on a valid February 29, so the typed year alone decides about the day.
        OpenClock({.Year = 2024, .Month = 2, .Day = 29, .Hour = 10});
        Click(*ItemsOf(ElementKind::kEditBox)[2]);
        Type(year);
        Press(kEnter);
        EXPECT_EQ(Fields()[1], day) << ToUtf8(year);
        Restart();
    }
}

TEST_F(PagesTest, CancelLeavesTheClockAlone) {
    OpenClock({.Year = 2023, .Month = 1, .Day = 31});
    Type(u"4");
    // Leaving the field takes over the typed 4. April has 30 days, so the 31st becomes the 30th in
    // the dialog, while the clock itself must stay in January.
    Press(SCAN_RIGHT);
    EXPECT_EQ(Fields()[1], "30");
    Click("Cancel");
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    EXPECT_EQ(now.Month, 1);
}

}  // namespace
