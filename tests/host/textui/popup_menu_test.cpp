/*
 * Drives DisplayPopupMenu on a simulated machine and checks the picture, the status and the
 * returned index. The entries lie in items and the selection in index; the menu works on both in
 * place. Keys queued ahead let one call run from start to finish, while Start leaves the menu open
 * so that the screen can be checked between Press calls. Callbacks reach the same entries through
 * their Context pointer.
 */
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/popups/post_popups.h"
#include "textui/text_control.h"

namespace {

// The ids count from 1 in the order of the texts given to AddStrings below, so kTitle is 2 and
// names Fruit. A new text needs its id at the same place.
enum : UINT16 { kHideable = 1, kTitle, kHelp, kApple, kBanana, kCherry };

MENU_ITEM Item(UINT16 id, MENU_ITEM_KIND kind = MENU_ITEM_NORMAL, UINT16 scan_code = SCAN_NULL) {
    return {.StringId = id, .ScanCode = scan_code, .Kind = kind};
}

class PopupMenuTest : public TextScreenTest {
protected:
    EFI_STATUS Show() {
        return PostManager().DisplayPopupMenu(strings, kTitle, kHelp, items.data(), static_cast<UINT16>(items.size()),
                                              &index);
    }
    // The keys are queued before the menu opens, so they must include one that ends it.
    EFI_STATUS Show(UINT16 start, std::initializer_list<Key> keys) {
        index = start;
        machine.keyboard.Type(keys);
        return Show();
    }

    const EFI_HII_HANDLE strings =
        machine.hii.AddStrings({u"Unnamed", u"Fruit", u"Pick\r\none", u"Apple", u"Banana", u"Cherry"});
    // Only positions 0 and 4 can be selected: 1 is a separator, 2 is disabled and 3 is hidden.
    std::vector<MENU_ITEM> items = {Item(kApple), Item(kMenuSeparatorId), Item(kCherry, MENU_ITEM_DISABLED),
                                    Item(kApple, MENU_ITEM_HIDDEN_HOT_KEY), Item(kBanana)};
    UINT16 index = 0;
};

TEST_F(PopupMenuTest, ShowsItsEntriesAndPutsTheScreenBack) {
    DrawString(45, 14, u"beneath", 0x07);
    Start([this] { Show(); });
    // The title bar and the legend box meet the body in lines that run into the sides; a separator entry has tees.
    const std::u16string_view picture[] = {u"┌──────────────┐", u"│    Fruit     │", u"│──────────────│",
                                           u"│ Apple        │", u"├──────────────┤", u"│ Cherry       │",
                                           u"│ Banana       │", u"│──────────────│", u"│     Pick     │",
                                           u"│     one      │", u"└──────────────┘"};
    // Five entries take four rows, as the hidden one gets none. The picture of 16 by 11 cells is
    // centred on 100 by 31: (100 - 16) / 2 = 42 and (31 - 11) / 2 = 10.
    for (size_t row = 0; row < std::size(picture); ++row) {
        EXPECT_TRUE(Shows(42, 10 + row, picture[row], 0x1F));
    }
    // Shows cannot demand the attribute of the whole text: this row has just passed with 0x1F from
    // column 42, yet the selected Apple has 0x0F.
    EXPECT_TRUE(Shows(44, 13, u"Apple", 0x0F));
    EXPECT_TRUE(Shows(44, 15, u"Cherry", 0x17));
    Press({SCAN_ESC});
    EXPECT_TRUE(Shows(42, 14, u"   beneath   "));
}

TEST_F(PopupMenuTest, ReturnsTheCallersIndexAndSkipsWhatCannotBeChosen) {
    EXPECT_EQ(Show(0, {SCAN_DOWN, kEnter}), EFI_SUCCESS);
    EXPECT_EQ(index, 4);
    // Down from the last entry wraps to the first, and index is updated even though Esc aborts.
    EXPECT_EQ(Show(4, {SCAN_DOWN, SCAN_ESC}), EFI_ABORTED);
    EXPECT_EQ(index, 0);

    items.insert(items.begin(), Item(kMenuSeparatorId));
    items.push_back(Item(kBanana));
    items.push_back(Item(kMenuSeparatorId));
    // The array is now separator, Apple, separator, Cherry, hidden Apple, Banana, Banana,
    // separator. A start on an unusable position, or past the end like 99, falls to the first
    // usable one, 1.
    for (const UINT16 unusable : std::initializer_list<UINT16>{0, 3, 4, 99}) {
        Show(unusable, {kEnter});
        EXPECT_EQ(index, 1);
    }
    // Up from 1 wraps past the separators at 0 and 7 to the second Banana.
    Show(1, {SCAN_UP, kEnter});
    EXPECT_EQ(index, 6);
}

TEST_F(PopupMenuTest, Refusals) {
    items = {Item(kApple, MENU_ITEM_HIDDEN_HOT_KEY), Item(kBanana, MENU_ITEM_HIDDEN_CLOSE_KEY), Item(kHideable)};
    gHideHiddenOptions = true;
    EXPECT_EQ(Show(), EFI_UNSUPPORTED);
    // The entry is hidden by rewriting its Kind in the caller's array, so it is no longer a normal
    // entry after the call.
    EXPECT_EQ(items[2].Kind, MENU_ITEM_HIDDEN_HOT_KEY);

    // Only a menu with nothing to show is refused: one whose entries are all disabled is shown, and Esc leaves it.
    items = {Item(kApple, MENU_ITEM_HIDDEN_HOT_KEY), Item(kBanana, MENU_ITEM_DISABLED)};
    Start([this] { Show(); });
    EXPECT_TRUE(machine.console.Shows(u"│ Banana       │"));
    Press({kEnter});
    EXPECT_FALSE(HasReturned());
    Press({SCAN_ESC});
    EXPECT_TRUE(HasReturned());
    EXPECT_EQ(PostManager().DisplayPopupMenu(strings, 0, 0, nullptr, 1, &index), EFI_INVALID_PARAMETER);
    gPostState = POST_STATE_LOGO;
    EXPECT_EQ(Show(), EFI_NOT_READY);
}

TEST_F(PopupMenuTest, HotKeysChooseAndACloseKeyReplacesEscape) {
    items = {Item(kApple), Item(kCherry, MENU_ITEM_DISABLED, SCAN_F2), Item(kBanana, MENU_ITEM_NORMAL, SCAN_F2),
             Item(kApple, MENU_ITEM_HIDDEN_CLOSE_KEY, SCAN_F10)};
    // Esc is ignored because an entry of the close-key kind takes its place. F2 belongs to entries
    // 1 and 2, and the disabled 1 is passed over.
    EXPECT_EQ(Show(0, {SCAN_ESC, SCAN_F2}), EFI_SUCCESS);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Show(0, {SCAN_F10}), EFI_ABORTED);
}

TEST_F(PopupMenuTest, CallbacksKeepTheMenuOpenAndMayChangeIt) {
    items = {Item(kApple, MENU_ITEM_HIDDEN_HOT_KEY, SCAN_F5), Item(kApple), Item(kBanana), Item(kCherry)};
    for (MENU_ITEM& item : std::span(items).first(2)) {
        item.Context = &items;
        // The callback only changes Kind. Adding or removing entries could move the array that the
        // open menu is using. Entry 0 hides entry 3, and entry 1 disables itself.
        item.Callback = [](void* context, void*, UINT16* chosen) EFIAPI {
            auto& entries = *static_cast<std::vector<MENU_ITEM>*>(context);
            entries[*chosen == 0 ? 3 : *chosen].Kind = *chosen == 0 ? MENU_ITEM_HIDDEN_HOT_KEY : MENU_ITEM_DISABLED;
        };
    }
    index = 1;
    Start([this] { Show(); });
    Press({SCAN_F5});
    EXPECT_FALSE(machine.console.Shows(u"Cherry"));
    EXPECT_EQ(index, 1);
    Press({kEnter});
    // Apple has just disabled itself, so the selection moves on to Banana, which has no callback
    // and lets the next Enter end the menu.
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(HasReturned());
    Press({kEnter});
    EXPECT_TRUE(HasReturned());

    // Hiding an entry above the last one leaves the selection on the row of a hidden entry, which ends the menu.
    items = {Item(kApple), Item(kBanana), Item(kCherry)};
    items[2].Context = &items;
    items[2].Callback = [](void* context, void*, UINT16*) EFIAPI {
        (*static_cast<std::vector<MENU_ITEM>*>(context))[0].Kind = MENU_ITEM_HIDDEN_HOT_KEY;
    };
    EXPECT_EQ(Show(2, {kEnter}), EFI_SUCCESS);
    EXPECT_EQ(index, 0);
}

// Over the graphical setup a click or a right click beside the menu, title bar included, closes it like Esc.
TEST_F(PopupMenuTest, DuringSetupAClickBesideTheMenuIsEscape) {
    // A POINTER_EVENT lists its row before its column. Column 58, one past the border at 57, still
    // counts as inside; 59 does not.
    struct Click {
        POST_STATE State;
        POINTER_EVENT Pointer;
        bool Closes;
    };
    // The menu takes columns 42 to 57; its title bar starts at row 11, its body at 13 and its legend at 17.
    const Click cases[] = {
        {POST_STATE_GRAPHICAL_SETUP, {5, 5, POINTER_EVENT_CLICK}, true},
        {POST_STATE_GRAPHICAL_SETUP, {5, 5, POINTER_EVENT_SECONDARY_CLICK}, true},
        {POST_STATE_GRAPHICAL_SETUP, {5, 5, POINTER_EVENT_DOUBLE_CLICK}, false},
        {POST_STATE_GRAPHICAL_SETUP, {11, 42, POINTER_EVENT_CLICK}, false},
        {POST_STATE_GRAPHICAL_SETUP, {17, 58, POINTER_EVENT_CLICK}, false},
        {POST_STATE_GRAPHICAL_SETUP, {18, 50, POINTER_EVENT_CLICK}, true},
        {POST_STATE_GRAPHICAL_SETUP, {15, 59, POINTER_EVENT_CLICK}, true},
        {POST_STATE_BOOT_MANAGER, {5, 5, POINTER_EVENT_CLICK}, false},
    };
    // The callback is a plain function pointer and cannot capture, so the case reaches it through
    // a static.
    static const Click* current = nullptr;
    items = {Item(kApple), Item(kBanana)};
    items[0].Callback = [](void*, void* popup, UINT16*) EFIAPI {
        TextAction click(current->Pointer);
        static_cast<TEXT_OBJECT*>(popup)->HandleAction(click);
    };
    for (const Click& click : cases) {
        current = &click;
        gPostState = click.State;
        // Enter on Apple delivers the click. The Esc after it is left unread when the click closed the menu.
        EXPECT_EQ(Show(0, {kEnter, SCAN_ESC}), EFI_ABORTED);
        // Both outcomes return EFI_ABORTED; only an Esc left in the queue shows that the click
        // closed the menu.
        EXPECT_EQ(!machine.keyboard.drained(), click.Closes) << click.Pointer.Row << ", " << click.Pointer.Column;
        // The unread Esc has to be used up here, or it would close the next case's menu before its
        // Enter is read.
        if (!machine.keyboard.drained()) {
            EXPECT_EQ(Show(), EFI_ABORTED);
        }
    }
}

TEST_F(PopupMenuTest, ALongMenuScrollsToItsSelection) {
    items.assign(60, Item(kApple));
    items.back() = Item(kCherry);
    Start([this] { Show(); });
    // Up wraps from entry 0 to 59, so the view jumps to the end of the list and the scroll bar's
    // thumb sits right above the arrow in row 24.
    Press({SCAN_UP});
    EXPECT_TRUE(Shows(43, 24, u"Cherry       ▼", 0x0F));
    EXPECT_TRUE(Shows(56, 23, u"█"));
    EXPECT_TRUE(Shows(56, 7, u"░"));
    Press({kEnter});
    EXPECT_EQ(index, 59);
}

}  // namespace
