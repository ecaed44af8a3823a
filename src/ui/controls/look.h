#pragma once

#include <optional>
#include <string_view>

#include "ui/attribute.h"
#include "ui/image_ref.h"
#include "ui/theme.h"

class CControl;
class CTextElement;
class CViewNode;

// The theme's look of a drop-down's field: the arrow three units in, the text at the field's padding, and an outline
// and a fill for each state. The box takes a state's look only where that state has a text colour, so the states that
// change it have one.
inline constexpr UI_ATTRIBUTE kFieldBoxLook[] = {
    {UI_ATTR_CONTENT_X, 3},
    {UI_ATTR_TEXT_X, theme::kFieldPadding - 3},
    {UI_ATTR_COLOR_FOCUSED, theme::kText},
    {UI_ATTR_COLOR_HOVER, theme::kText},
    {UI_ATTR_COLOR_HOVER_FOCUSED, theme::kText},
    {UI_ATTR_BORDER_COLOR_NORMAL, theme::kOutline},
    {UI_ATTR_BORDER_COLOR_FOCUSED, theme::kFocusRing},
    {UI_ATTR_BORDER_COLOR_DISABLED, theme::kOutlineDisabled},
    {UI_ATTR_BORDER_COLOR_HOVER, theme::kOutlineHover},
    {UI_ATTR_BORDER_COLOR_HOVER_FOCUSED, theme::kFocusRing},
    {UI_ATTR_FILL_COLOR_NORMAL, theme::kField},
    {UI_ATTR_FILL_COLOR_FOCUSED, theme::kField},
    {UI_ATTR_FILL_COLOR_DISABLED, theme::kFieldDisabled},
    {UI_ATTR_FILL_COLOR_HOVER, theme::kFieldHover},
    {UI_ATTR_FILL_COLOR_HOVER_FOCUSED, theme::kFieldHover},
};

// The theme's look of a button or a row that has no box: its text, and a wash behind it that the pointer and the focus
// bring. The highlighted look's text is the accent.
inline constexpr UI_ATTRIBUTE kFlatButtonLook[] = {
    {UI_ATTR_COLOR, theme::kText},
    {UI_ATTR_COLOR_FOCUSED, theme::kAccent},
    {UI_ATTR_COLOR_DISABLED, theme::kTextDisabled},
    {UI_ATTR_COLOR_HOVER, theme::kText},
    {UI_ATTR_COLOR_HOVER_FOCUSED, theme::kAccentBright},
    {UI_ATTR_BACKGROUND_FOCUSED, theme::kAccentWash},
    {UI_ATTR_BACKGROUND_DISABLED, theme::kClear},
    {UI_ATTR_BACKGROUND_HOVER, theme::kHoverWash},
    {UI_ATTR_BACKGROUND_HOVER_FOCUSED, theme::kAccentWashBright},
    {UI_ATTR_ALT_TEXT_COLOR, theme::kAccent},
};

// The theme's boxed push button: a fill and an outline for each state, and no wash of the flat look behind them.
// `ShapeButtonBox` gives it the theme's rounded corners, which no attribute gives.
inline constexpr UI_ATTRIBUTE kButtonBoxLook[] = {
    {UI_ATTR_DRAW_FILL, true},
    {UI_ATTR_DRAW_BORDER, true},
    {UI_ATTR_BACKGROUND_COLOR, 0},
    {UI_ATTR_BACKGROUND_FOCUSED, 0},
    {UI_ATTR_BACKGROUND_DISABLED, 0},
    {UI_ATTR_BACKGROUND_HOVER, 0},
    {UI_ATTR_BACKGROUND_HOVER_FOCUSED, 0},
    {UI_ATTR_BORDER_COLOR_NORMAL, theme::kOutline},
    {UI_ATTR_BORDER_COLOR_FOCUSED, theme::kFocusRing},
    {UI_ATTR_BORDER_COLOR_DISABLED, theme::kOutlineDisabled},
    {UI_ATTR_BORDER_COLOR_HOVER, theme::kOutlineHover},
    {UI_ATTR_BORDER_COLOR_HOVER_FOCUSED, theme::kFocusRing},
    {UI_ATTR_FILL_COLOR_NORMAL, theme::kButton},
    {UI_ATTR_FILL_COLOR_FOCUSED, theme::kButton},
    {UI_ATTR_FILL_COLOR_DISABLED, theme::kButtonDisabled},
    {UI_ATTR_FILL_COLOR_HOVER, theme::kButtonHover},
    {UI_ATTR_FILL_COLOR_HOVER_FOCUSED, theme::kButtonHover},
};

inline constexpr UINT8 kOpaque = 255;
// For a picture that has no disabled version.
inline constexpr UINT8 kDisabledAlpha = 96;

// The edge of a boxed button: the box fills the node, with the theme's corners.
void ShapeButtonBox(CControl& button);

// Makes the node draw the picture as its background, or none.
void ShowImage(CViewNode* node, const std::optional<IMAGE_REF>& picture);

// Colour 0 keeps the current one.
void ApplyColor(CViewNode* node, UINT32 color);
void ApplyBackgroundColor(CViewNode* node, UINT32 color);

// A text element in the theme's body text.
CTextElement* CreateBodyText(CViewNode* parent);
// A text element as the toolkit makes it before a page has given a font size or a colour: 20 units of the screen's
// height, dark grey.
CTextElement* CreatePlainText(CViewNode* parent);
// The same, kept to one line.
CTextElement* CreateTextLine(CViewNode* parent);
// Shows as much of the text as the element's node holds, and an ellipsis in place of the rest.
void ShowElided(CTextElement& element, std::u16string_view text);
