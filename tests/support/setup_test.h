#pragma once

#include <gmock/gmock.h>

#include "setup/page_display.h"
#include "tests/support/driver_test.h"
#include "tests/support/fake_pointer.h"

// The graphical setup, used as a person would: by keys and pointer, and by reading the page that is shown. Texts are
// UTF-8, so that failures can be read. Each input runs the machine until its result is on the screen.
class SetupTest : public DriverTest {
protected:
    // Powers on into setup and waits for its first page.
    void EnterSetup();
    // Only waits, after the caller has started the machine.
    void WaitForPage();

    void Settle();
    void Press(Key key, int times = 1);
    void Type(std::u16string_view text);
    void MoveTo(const SETUP_ITEM& item);
    void Click(int x, int y);
    // Scrolls to it first, where that is needed.
    void Click(const SETUP_ITEM& item);
    void Click(std::string_view text);

    // The texts of the shown page that are not hidden, list rows included, in the order of their items.
    static std::vector<std::string> Texts();
    static bool Shows(std::string_view text);
    // The last such item, so a button comes before a title of the same text. Fails the test when there is none.
    static const SETUP_ITEM& Find(std::string_view text);
    // The text of the focused button, or the prompt of the focused row.
    static std::string Focused();

    // Whether Open would find it.
    static bool ShowsButton(std::string_view text);
    // Tabs and links, one after the other: Open({"Boot", "Boot Configuration"}).
    void Open(std::initializer_list<std::string_view> path);
    // Moves the focus to that row or button with the arrow keys.
    void Select(std::string_view prompt);
    // Selects the row and picks the option from its drop-down, or types the value, by keys.
    void Choose(std::string_view prompt, std::string_view option);
    void Enter(std::string_view prompt, std::u16string_view value);
    // What the row's drop-down or edit box shows.
    static std::string ValueOf(std::string_view prompt);

    // F10 and Ok, up to the reset.
    void SaveAndReset();
    // A new power-on with what NVRAM holds.
    void Restart();

    // Writes `name`.png into the folder that SCENE_PICTURES names, when that is set.
    void SavePicture(const std::string& name);

    std::optional<FakePointer> pointer{std::in_place};
};

std::string ToUtf8(std::u16string_view text);
