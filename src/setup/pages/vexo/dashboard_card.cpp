#include "setup/pages/vexo/dashboard_card.h"

#include "setup/style.h"

PAGE_ELEMENT DashboardCard(UINT16 icon, TextSource title, int width, int height) {
    constexpr int kTitleX = kCardMargin + theme::kIconSize + theme::kGrid;
    return style::Card()
        .Size(width, height)
        // As the page does: an arrow that enters a list starts at its first or last entry.
        .With({{UI_ATTR_ENTER_CHILDREN_AFRESH, true}})
        .Add({
            style::Picture(icon).At(kCardMargin, 10, theme::kIconSize, theme::kIconSize),
            style::Heading(title).At(kTitleX, 2, width - kTitleX - 4, kCardTitleHeight - 2).Font(theme::kFontBody),
        });
}
