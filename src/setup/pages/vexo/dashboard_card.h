#pragma once

#include "setup/items/page_table.h"

// From a card's edge to its contents.
inline constexpr int kCardMargin = 13;
// A card's contents may begin here, under its title.
inline constexpr int kCardTitleHeight = 36;
// The tuning, boot list and boot menu cards stand in one column, out to the screen's right edge.
inline constexpr int kRightColumnX = 727;
inline constexpr int kRightColumnWidth = 297;

// A card of the dashboard, with an 18 x 18 icon and a title.
PAGE_ELEMENT DashboardCard(UINT16 icon, TextSource title, int width, int height);
