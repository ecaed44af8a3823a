#pragma once

#include <optional>
#include <string_view>

#include "ui/attribute.h"
#include "ui/image_ref.h"
#include "ui/theme.h"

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

inline constexpr UINT8 kOpaque = 255;
// For a picture that has no disabled version.
inline constexpr UINT8 kDisabledAlpha = 96;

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
