/*
 * Drives the on-screen input panel through the setup program as a user would, with clicks, keys
 * and drags, then checks field text, page state, panel position and screen pixels. The fixture
 * turns key legends into clicks by combining the board's key layouts with the panel's current
 * position. Two tests also swap a function pointer in the panel protocol to catch the graphics
 * output or pointer object handed to the panel, and then call that object directly. Those swaps
 * have to come after setup is entered and before the panel is opened.
 */
#include "platform/modules/input_panel.h"

#include "board/modules/input_panel/key_layout.h"
#include "platform/services.h"
#include "setup/pages/advanced_frame.h"
#include "setup/plugins.h"
#include "setup/style.h"
#include "tests/support/setup_test.h"
#include "ui/input/pointer_source.h"
#include "ui/root_element.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

class InputPanelTest : public SetupTest {
protected:
    // The protocol is looked up on each call and dereferenced unchecked, so it must already be
    // installed.
    static INPUT_PANEL_PROTOCOL& Panel() { return *LocateProtocol<INPUT_PANEL_PROTOCOL>(); }

    // Screen rectangle of the panel, asked for afresh on each call so that it follows a drag.
    // Right and Bottom are exclusive: the blit test draws its last pixel at Right - 1, Bottom - 1.
    static UI_RECT Area() {
        UINT32 x = 0, y = 0, width = 0, height = 0;
        Panel().GetPosition(&Panel(), kInputPanelTopLeft, &x, &y);
        Panel().GetSize(&Panel(), &width, &height);
        return UI_RECT::FromSize(x, y, width, height);
    }

    // Tells the layouts apart by width alone, which works only while keypad and keyboard differ in
    // width.
    static bool ShowsKeypad() { return Area().Width() == MakeKeypadLayout().Width; }

    // Clicks the keys in the order given. The layout is chosen once, so the panel must already
    // show the right one, and each legend must exist in it because the search result is
    // dereferenced unchecked. Where a legend occurs twice, the first key is used.
    void Tap(std::initializer_list<CHAR16> legends) {
        const KeyLayout layout = ShowsKeypad() ? MakeKeypadLayout() : MakeKeyboardLayout();
        for (const CHAR16 legend : legends) {
            const UI_RECT key = std::ranges::find(layout.Keys, legend, &PanelKey::Legend)->Area;
            // Key rectangles are relative to the panel, so its origin is added; the extra 5 pixels
            // land inside the key, not on its edge.
            Click(Area().Left + key.Left + 5, Area().Top + key.Top + 5);
        }
    }

    // Searches the page shown at the time of the call, which must contain an edit box.
    static const SETUP_ITEM& FirstField() {
        return *FindItem(*gRun.ShownPage, [](const SETUP_ITEM& item) { return item.Kind == ElementKind::kEditBox; });
    }

    // Works as a toggle: the tests use it both to show the panel and to hide it again.
    void ClickKeyboardButton() {
        ASSERT_TRUE(FindInputPanelButton());
        Click(*FindInputPanelButton());
    }

    // The first click has to come first, because the edit box is looked up on whatever page is
    // shown after it.
    void ClickSearchField() {
        Click("Search(F9)");
        Click(FirstField());
    }
};

TEST_F(InputPanelTest, TheKeyboardTypesIntoAClickedFieldAndGoesWithEnter) {
    EnterSetup();
    ClickSearchField();
    ASSERT_TRUE(Panel().Visible);
    // Shift lasts for one key and caps lock stays on but affects letters only: Shift c gives C, p
    // stays small, then with the lock u gives U, 1 stays 1, and Shift 1 gives an exclamation mark.
    Tap({kLegendShift, u'c', u'p', kLegendCapsLock, u'u', u'1', kLegendShift, u'1'});
    SavePicture("keyboard");
    // This x stays small although caps lock was tapped on the panel, so the panel's lock does not
    // affect text from elsewhere.
    Type(u"x");
    EXPECT_EQ(GetFieldText(FirstField()), u"CpU1!x");
    Tap({kLegendBackspace, kLegendBackspace, kLegendBackspace, kLegendEnter});
    EXPECT_EQ(GetFieldText(FirstField()), u"CPU");
    EXPECT_FALSE(Panel().Visible);
}

TEST_F(InputPanelTest, ADecimalNumberGetsTheKeypadWhichCanBeDraggedWhileTyping) {
    EnterSetup();
    Open({"Boot"});
    Click(*Find("Boot Delay (s)").Parent->Children.back());
    ASSERT_TRUE(ShowsKeypad());
    SavePicture("keypad");

    const UI_RECT before = Area();
    // The grab point lies 10 pixels above the panel's area, so the drag starts outside the keys.
    pointer->MoveTo(before.Left + 20, before.Top - 10);
    pointer->SetButton(POINTER_CODE_PRIMARY);
    // Passes over the panel's old area with the button held; the drag must go on there and not
    // turn into a key press.
    pointer->MoveTo(before.Left + 10, before.Top + 20);
    pointer->MoveTo(before.Left - 80, before.Top - 60);
    pointer->SetButton(POINTER_CODE_NONE);
    Settle();
    // The shift is the last pointer position minus the grab point: -80 - 20 = -100 across and -60
    // - (-10) = -50 down.
    ASSERT_EQ(Area(), before.Moved(-100, -50));

    Tap({u'7', kLegendEnter});
    Press(SCAN_F10);
    // The tapped 7 replaces the old 10 and is not appended to it.
    EXPECT_TRUE(Shows("Boot Delay (s) [10]->[7]"));
}

TEST_F(InputPanelTest, APasswordIsSetByMouseAlone) {
    EnterSetup();
    Open({"Security", "Administrator Password"});
    std::vector<const SETUP_ITEM*> fields;
    // The predicate returns false for each item, so the search never stops early and serves as a
    // walk that collects the focusable edit boxes.
    FindItem(*gRun.ShownPage, [&](const SETUP_ITEM& item) {
        if (item.Kind == ElementKind::kEditBox && CanTakeFocus(item)) {
            fields.push_back(&item);
        }
        return false;
    });
    for (const SETUP_ITEM* field : fields) {
        Click(*field);
        // The panel must not cover the field being typed into, wherever that field sits on the
        // page.
        EXPECT_FALSE(Area().Overlaps(field->Node()->GetBounds()));
        SavePicture("keyboard_password");
        Tap({u'a', u'b', u'c', kLegendEnter});
    }
    Click("Ok");
    EXPECT_TRUE(Shows("Installed"));
}

TEST_F(InputPanelTest, ShownByItsButtonItOutlastsFieldsAndStepsAsideOnlyForQuestions) {
    EnterSetup();
    ClickKeyboardButton();
    SavePicture("keyboard_frame");
    // A user without keys keeps the keyboard over the save dialog, in front of it.
    Press(SCAN_F10);
    ASSERT_TRUE(Shows("Save configuration and reset?"));
    EXPECT_TRUE(Panel().Visible);
    // The last child of the page root is in front, so the dialog must not be last.
    EXPECT_NE(CRootElement::GetInstance().GetPageRoot()->GetLastChild(), gRun.ShownPage->Node());
    SavePicture("keyboard_save_dialog");
    Press(SCAN_ESC);
    ASSERT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    EXPECT_TRUE(Panel().Visible);
    // A message box and a yes-or-no question take it away, until a page that is neither shows.
    for (const Key key : {Key(SCAN_F1), Key(SCAN_ESC)}) {
        Press(key);
        EXPECT_NE(gRun.ShownPage, gRun.AdvancedFrame);
        EXPECT_FALSE(Panel().Visible);
        Press(SCAN_ESC);
        ASSERT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
        EXPECT_TRUE(Panel().Visible);
    }

    ClickSearchField();
    // Neither key closes a panel that was opened by its button, and Escape does not leave the page
    // or raise the exit question.
    Tap({kLegendTab, kLegendEscape});
    EXPECT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    EXPECT_TRUE(Panel().Visible);

    // The left edge is the window's.
    const UI_RECT area = Area();
    EXPECT_FALSE(gSetupPlugins.InputPanelHitTest(area.Left, area.Top + 1));
    EXPECT_TRUE(gSetupPlugins.InputPanelHitTest(area.Left + 1, area.Top + 1));
    ClickKeyboardButton();
    EXPECT_FALSE(Panel().Visible);
}

TEST_F(InputPanelTest, BlitsStayInsideThePanel) {
    static EFI_GRAPHICS_OUTPUT_PROTOCOL* output;
    // The operand of decltype is not evaluated, so no protocol lookup happens before setup is
    // entered.
    static decltype(Panel().SetGraphicsOutput) set_output;
    EnterSetup();
    // Only a lambda without captures converts to a plain function pointer, hence the static
    // variables. The hook notes the output and passes the call on to the saved function.
    set_output = std::exchange(Panel().SetGraphicsOutput, [](auto* self, auto* given, BOOLEAN enable) EFIAPI {
        output = given;
        return set_output(self, given, enable);
    });
    ClickSearchField();
    const UI_RECT area = Area();
    const auto draw = [&](Pixel* pixels, UINTN x, UINTN y, UINTN width, UINTN height) {
        return output->Blt(output, pixels, EfiBltBufferToVideo, 0, 0, x, y, width, height, 0);
    };

    Pixel red[2] = {{0, 0, 0xFF, 0}, {0, 0, 0xFF, 0}};
    EXPECT_EQ(draw(red, area.Left - 1, area.Top, 2, 1), EFI_INVALID_PARAMETER);
    EXPECT_EQ(draw(red, area.Right - 1, area.Top, 2, 1), EFI_INVALID_PARAMETER);
    EXPECT_EQ(draw(red, area.Left, area.Bottom - 1, 1, 2), EFI_INVALID_PARAMETER);
    // Left + 1 plus the largest UINTN wraps round to Left, so a check of x + width against Right
    // alone would let this through.
    EXPECT_EQ(draw(red, area.Left + 1, area.Top, ~UINTN{0}, 1), EFI_INVALID_PARAMETER);

    const UINT32 rest = machine.display.Pixel(area.Left + 20, area.Top + 10);
    // Ends exactly at Right and Bottom, the furthest a blit may reach. The pixel sampled before it
    // must stay as it was.
    EXPECT_EQ(draw(red, area.Right - 2, area.Bottom - 1, 2, 1), EFI_SUCCESS);
    Settle();
    EXPECT_EQ(machine.display.Pixel(area.Right - 1, area.Bottom - 1), 0xFF0000u);
    EXPECT_EQ(machine.display.Pixel(area.Left + 20, area.Top + 10), rest);
    Pixel read{};
    output->Blt(output, &read, EfiBltVideoToBltBuffer, area.Right - 1, area.Bottom - 1, 0, 0, 1, 1, 0);
    EXPECT_EQ(read, red[0]);

    // An empty blit without a buffer succeeds even at 0, 0, and afterwards none of the red pixels
    // remain on the display.
    EXPECT_EQ(draw(nullptr, 0, 0, 0, 0), EFI_SUCCESS);
    Settle();
    EXPECT_EQ(machine.display.CountPixels(0xFF0000), 0u);
}

TEST_F(InputPanelTest, ThePanelReadsThePointerOnlyWhileItIsOverIt) {
    static POINTER_DEVICE_PROTOCOL* given;
    static decltype(Panel().SetPointer) set_pointer;
    EnterSetup();
    set_pointer = std::exchange(Panel().SetPointer, [](auto* self, POINTER_DEVICE_PROTOCOL* pointer) EFIAPI {
        // A null pointer does not overwrite the saved one, so the object can still be called after
        // the panel is hidden.
        given = pointer ? pointer : given;
        return set_pointer(self, pointer);
    });
    ClickKeyboardButton();
    ASSERT_NE(given, nullptr);
    const UI_RECT area = Area();
    // The outputs start with values the calls should not return, so that a written result can be
    // told from an untouched variable.
    INT32 x = -1, y = -1, z = -1;
    UINT32 code = POINTER_CODE_PRIMARY;

    pointer->MoveTo(area.Left + 1, area.Top + 1);
    Settle();
    EXPECT_EQ(given->GetPosition(given, &x, &y, &z), EFI_SUCCESS);
    EXPECT_EQ((UI_POINT{x, y}), (UI_POINT{area.Left + 1, area.Top + 1}));
    EXPECT_EQ(given->GetButtonCode(given, &code), EFI_SUCCESS);
    EXPECT_EQ(code, POINTER_CODE_NONE);

    // The left edge is the window's.
    pointer->MoveTo(area.Left, area.Top + 1);
    Settle();
    code = POINTER_CODE_PRIMARY;
    // Outside the panel the outputs are still written, but with zeros and no button, so the real
    // position does not leak.
    EXPECT_EQ(given->GetPosition(given, &x, &y, &z), EFI_NOT_READY);
    EXPECT_EQ((UI_POINT{x, y}), (UI_POINT{0, 0}));
    EXPECT_EQ(given->GetButtonCode(given, &code), EFI_NOT_READY);
    EXPECT_EQ(code, POINTER_CODE_NONE);

    // A hidden panel learns nothing, not even where the pointer is not.
    ClickKeyboardButton();
    ASSERT_FALSE(Panel().Visible);
    x = y = 7;
    code = POINTER_CODE_PRIMARY;
    EXPECT_EQ(given->GetPosition(given, &x, &y, &z), EFI_UNSUPPORTED);
    EXPECT_EQ((UI_POINT{x, y}), (UI_POINT{7, 7}));
    EXPECT_EQ(given->GetButtonCode(given, &code), EFI_UNSUPPORTED);
    EXPECT_EQ(code, POINTER_CODE_PRIMARY);

    // Once setup has let go of the panel, the panel is told that all is well, and still learns nothing.
    gSetupPlugins.CloseInputPanel();
    EXPECT_EQ(given->GetPosition(given, &x, &y, &z), EFI_SUCCESS);
    EXPECT_EQ((UI_POINT{x, y}), (UI_POINT{7, 7}));
    EXPECT_EQ(given->GetButtonCode(given, &code), EFI_SUCCESS);
    EXPECT_EQ(code, POINTER_CODE_PRIMARY);
}

// Over the panel the pointer is the panel's, and the input manager hears of it on every poll, moved or not.
TEST_F(InputPanelTest, OverThePanelEveryPollReportsThePointer) {
    EnterSetup();
    ClickKeyboardButton();
    const UI_RECT area = Area();
    CPointerSource source(*pointer);
    pointer->MoveTo(area.Left + 10, area.Top + 10);
    pointer->SetButton(POINTER_CODE_PRIMARY);
    for (int poll = 0; poll < 3; ++poll) {
        const std::optional<UI_POINTER_STATE> state = source.GetState();
        ASSERT_TRUE(state) << poll;
        EXPECT_EQ(state->Position, (UI_POINT{area.Left + 10, area.Top + 10}));
        EXPECT_EQ(state->Button, UI_BUTTON_NONE);
    }
    pointer->MoveTo(area.Left - 10, area.Top - 10);
    // The first poll after leaving reports the change; the second finds nothing new and returns no
    // state, unlike the repeated polls over the panel.
    EXPECT_TRUE(source.GetState());
    EXPECT_FALSE(source.GetState());
}

}  // namespace
