// The parts that the Advanced frame and VEXO Mode share, each already in its place.
#pragma once

#include <optional>

#include "setup/items/page_table.h"

enum class MainPage { kAdvanced, kVexo };

// The top `height` rows of the screen: logo, title, clock and tool buttons.
PAGE_ELEMENT BuildHeaderBar(MainPage page, int height);

// The buttons of a bottom bar that gives them a size of their own. A text longer than the width widens its button.
struct BarButtonSize {
    int Width;
    int Height;
    int Font;
};

// From row 708 down: the given style::ToolButtons, followed by "Search on FAQ" with its panel, and the version line.
// Add it last, so that the panel lies over the page.
PAGE_ELEMENT BuildBottomBar(std::initializer_list<PAGE_ELEMENT> buttons,
                            std::optional<BarButtonSize> size = std::nullopt);

// The LED button in a page that has the header bar.
const SETUP_ITEM* FindLedButton(const SETUP_ITEM& page);
