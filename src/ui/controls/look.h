#pragma once

#include <optional>
#include <string_view>

#include "ui/image_ref.h"

class CTextElement;
class CViewNode;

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
