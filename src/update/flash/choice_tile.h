#pragma once

#include "setup/items/page_table.h"

inline constexpr int kChoiceTileHeight = 148;

// A large button with a 56 x 56 icon above its text, and a mark while `is_chosen`. It still needs its place.
PAGE_ELEMENT ChoiceTile(int width, UINT16 icon, TextSource text, std::function<bool()> is_chosen, Action on_press);
