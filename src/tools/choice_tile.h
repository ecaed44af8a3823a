#pragma once

#include "setup/items/page_table.h"

// One of several answers: a large button with a picture above its name, and a mark while it is the chosen one.
struct ChoiceTile {
    UINT16 Name;
    UINT16 Picture;
    int PictureSize;
    std::function<bool()> IsChosen;
    Action Choose;
    // Without it the tile can always be chosen.
    std::function<bool()> IsEnabled;
};

PAGE_ELEMENT BuildChoiceTile(const ChoiceTile& tile, int width, int height);

// The part of a tile that takes the focus.
SETUP_ITEM& ButtonOfTile(const SETUP_ITEM& tile);
