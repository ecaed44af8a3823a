// The elements that pages are made of, in the common look. Each still needs its place (At), and may be changed further.
#pragma once

#include "setup/items/page_table.h"

namespace style {

// An 18 x 18 icon at rest and while its button is focused or hovered.
struct Icon {
    UINT16 Normal;
    UINT16 Active;
};

// The pictures of a button that is drawn by them alone.
struct StateImages {
    UINT16 Normal;
    UINT16 Hover;
    UINT16 Focused;
};

inline constexpr int kButtonWidth = 130;
inline constexpr int kButtonHeight = 35;
inline constexpr int kBandTop = 229;
inline constexpr int kBandHeight = 350;
inline constexpr int kSwitchWidth = 96;
// A tool page's header ends, and its body may begin, here.
inline constexpr int kToolHeaderHeight = 72;

// For a button whose row shows the focus and the hover.
inline constexpr UI_ATTRIBUTE kNoButtonBackground[] = {
    {UI_ATTR_BACKGROUND_FOCUSED, theme::kClear},
    {UI_ATTR_BACKGROUND_HOVER, theme::kClear},
    {UI_ATTR_BACKGROUND_HOVER_FOCUSED, theme::kClear},
};

// Pages. The arrows and Tab move through the children in order; Esc goes back unless OnEscape says otherwise.

// A full, opaque page on the common backdrop.
PAGE_ELEMENT Page();
// The same with a header bar that holds a 32 x 32 icon and the title.
PAGE_ELEMENT ToolPage(TextSource title, UINT16 icon);
// A grey band across the dimmed page beneath.
PAGE_ELEMENT Dialog(int band_top = kBandTop, int band_height = kBandHeight);

// Containers. Children are placed relative to them.

// Invisible; the arrows move through its children and leave it at the ends.
PAGE_ELEMENT Group();
// A group on a rounded surface.
PAGE_ELEMENT Card(theme::Color surface = theme::kPanel);
// Scrolling stacks of children.
PAGE_ELEMENT Column(int spacing = 0);
PAGE_ELEMENT Row(int spacing = 0);

// Texts. They stand in the vertical middle of their height, but for a Paragraph, which starts at the top.
PAGE_ELEMENT Title(TextSource text);
PAGE_ELEMENT Heading(TextSource text);
PAGE_ELEMENT Text(TextSource text);
PAGE_ELEMENT Caption(TextSource text);  // Small and grey.
PAGE_ELEMENT Paragraph(TextSource text);

// Decoration.
PAGE_ELEMENT Picture(UINT16 image);
PAGE_ELEMENT Block(theme::Color color);
// A horizontal line; it has its height.
PAGE_ELEMENT Divider(int x, int y, int width);
// The grey line that parts a dialog's texts from its list, in the middle of the 10 rows it takes.
PAGE_ELEMENT ListSeparator(int x, int y, int width);

// Push buttons, kButtonWidth x kButtonHeight. The primary one is the answer that the dialog suggests.
PAGE_ELEMENT Button(TextSource text, Action action);
PAGE_ELEMENT PrimaryButton(TextSource text, Action action);
// Without a box until it is focused or hovered. It is as wide as its text, so it belongs in a Row.
PAGE_ELEMENT ToolButton(Icon icon, TextSource text, Action action);
// The same look, without the room at the end of the caption, for a button that is given its width.
PAGE_ELEMENT IconButton(Icon icon, TextSource text, Action action);
// An entry of a tab bar, in a Row; SelectTab underlines it.
PAGE_ELEMENT TabButton(TextSource text, Action action);
void SelectTab(SETUP_ITEM& tab, bool selected);
// A left-aligned text that is lit over its whole width: an entry of a menu.
PAGE_ELEMENT MenuButton(TextSource text, Action action);
// A large button without a text of its own: add pictures and texts to it. A grid reports its tiles by `id`.
PAGE_ELEMENT Tile(UINT16 id, Action action);

// A button that shows one picture at rest, one under the pointer and one with the focus, and nothing else.
PAGE_ELEMENT PictureButton(const StateImages& images, Action action);

// Fields, theme::kFieldHeight high, without contents: give them Value, Data and OnChange.
PAGE_ELEMENT EditBox();
PAGE_ELEMENT DropDown();
PAGE_ELEMENT Switch();
PAGE_ELEMENT ProgressBar();
// The time in the page's text colours, lit on hover and focus; with the icon that offers to set it, or without.
PAGE_ELEMENT Clock(bool with_icon);

// Fields that edit a variable, which must outlive them. It changes on Enter and when the field is left.
PAGE_ELEMENT TextField(std::u16string& text, UINT16 max_length);
PAGE_ELEMENT NumberField(UINT16& number, UINT16 minimum, UINT16 maximum);
// Masked, and takes printable ASCII only. The text stays in the widget: read it with GetFieldText.
PAGE_ELEMENT PasswordField(UINT16 max_length);
// Also copies the text into `committed` on Enter and when the field is left; the owner wipes it after use.
PAGE_ELEMENT PasswordField(UINT16 max_length, std::u16string& committed);

// A list of texts, 8 units higher than it is told: its frame. OnNumber gets the chosen row.
PAGE_ELEMENT List(std::function<std::vector<std::u16string>()> rows);

}  // namespace style

// The text of an edit box as it has been typed so far.
std::u16string GetFieldText(const SETUP_ITEM& field);
