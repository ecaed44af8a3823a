/*
 * Shows the boot order as a grid of tiles and turns a user's rearrangement back into the cached
 * order. BuildBootCard has to come first, since it fills the item pointers that the other
 * functions dereference. BuildVexoBootList then lists the cached order, the grid collects changes
 * in PendingOrder, and SaveVexoBootOrder merges them into the cache. The card's state in gRun
 * links these calls.
 */
#include "setup/pages/vexo/boot_card.h"

#include "boot/options/boot_options.h"
#include "engine/variable_cache.h"
#include "setup/page_display.h"
#include "setup/pages/boot_order_list.h"
#include "setup/pages/vexo/dashboard_card.h"
#include "setup/pages/vexo/image_ids.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/containers/grid_container.h"

namespace {

constexpr int kWidth = kRightColumnWidth;
constexpr int kColumnHeight = 541;
constexpr int kNormalTop = 230;
constexpr int kGridTop = 66;
constexpr int kGridWidth = 271;
// Fits the card exactly: 66 + 245 = 311, which is 541 - 230. Enlarged, 66 + 473 = 539 leaves 2 of
// the column's 541 pixels.
constexpr int kNormalGridHeight = 245;
constexpr int kEnlargedGridHeight = 473;
// The scroll thumb runs at the grid's right edge, beside the tiles.
constexpr int kTileWidth = kGridWidth - 10;
constexpr int kTileHeight = 42;
constexpr int kTileSpacing = 5;

struct BootCard {
    SETUP_ITEM* Above = nullptr;
    SETUP_ITEM* Card = nullptr;
    SETUP_ITEM* Grid = nullptr;
    SETUP_ITEM* Empty = nullptr;  // Says why the list is empty.
    int ColumnTop = 0;
    bool Enlarged = false;
    std::vector<UINT16> ListedOrder;   // The cached order that the tiles were made from.
    std::vector<UINT16> PendingOrder;  // Of the tiles; empty until one has been touched.
};

BootCard& GetCard() {
    return gRun.State<BootCard>();
}

// The cached copy is a temporary, so its bytes are loaded into a vector before the expression
// ends.
std::vector<UINT16> ReadCachedOrder() {
    return LoadArray<UINT16>(CopyCachedVariable(VARIABLE_INDEX_BOOT_ORDER).span());
}

void PlaceBootList(const BootCard& card) {
    const int top = card.Enlarged ? 0 : kNormalTop;
    const int height = kColumnHeight - top;
    SetItemVisible(*card.Above, !card.Enlarged);
    SetItemAttributes(*card.Card, {{UI_ATTR_Y, card.ColumnTop + top}, {UI_ATTR_HEIGHT, height}});
    SetItemAttributes(*card.Grid, {{UI_ATTR_HEIGHT, card.Enlarged ? kEnlargedGridHeight : kNormalGridHeight}});
    if (auto* grid = card.Grid->WidgetAs<CGridContainer>()) {
        grid->ResetLayout();
    }
}

void ToggleBootListSize() {
    BootCard& card = GetCard();
    card.Enlarged = !card.Enlarged;
    PlaceBootList(card);
}

}  // namespace

PAGE_ELEMENT BuildBootCard(SETUP_ITEM& above, int column_top) {
    BootCard& card = GetCard();
    // The height of 0 is provisional: PlaceBootList sets the real one, and the Y, once the
    // pointers are filled.
    const PAGE_ELEMENT list =
        DashboardCard(image::kBootPriorityIcon, kStrVexoBootPriority, kWidth, 0)
            .As(card.Card)
            .Add({
                style::Caption(kStrVexoDragHint).At(kCardMargin, 30, 142, 34),
                style::Button(kStrVexoSwitchAll, ToggleBootListSize).At(160, 33, 116, 26).Font(theme::kFontSmall),
                BootOrderGrid(card.PendingOrder, kTileSpacing)
                    .At(kCardMargin, kGridTop)
                    .Width(kGridWidth)
                    .As(card.Grid),
                style::Caption(kStrNoBootableDevice).At(kCardMargin, kGridTop + 4, kTileWidth, 34).As(card.Empty),
            });
    card.Above = &above;
    card.ColumnTop = column_top;
    PlaceBootList(card);
    return list;
}

void BuildVexoBootList() {
    BootCard& card = GetCard();
    card.PendingOrder.clear();
    card.ListedOrder = ReadCachedOrder();
    RemoveChildItems(*card.Grid);
    for (const UINT16 option : card.ListedOrder) {
        // An option that is hidden or has no record gets no tile but stays in ListedOrder, so
        // comparisons with the cache still see the whole order.
        if (const BOOT_OPTION_RECORD* record = FindBootOption(option); record && !record->IsHidden()) {
            AppendChildItem(*card.Grid, BootOptionTile(option, kTileWidth, kTileHeight, theme::kFontCaption));
        }
    }
    SetItemVisible(*card.Empty, card.Grid->Children.empty());
    if (auto* grid = card.Grid->WidgetAs<CGridContainer>()) {
        RefreshItemTree(*card.Grid);
        grid->ResetLayout();
    }
}

void FollowCachedBootOrder() {
    if (ReadCachedOrder() != GetCard().ListedOrder) {
        BuildVexoBootList();
    }
}

void SaveVexoBootOrder() {
    BootCard& card = GetCard();
    const std::vector<UINT16> pending = std::exchange(card.PendingOrder, {});
    std::vector<UINT16> order = ReadCachedOrder();
    // If the cache has changed since the tiles were listed, the pending order belongs to an
    // outdated list and is dropped. An arrangement that ends up equal to the old order is not
    // written.
    if (order == card.ListedOrder && RearrangeBootOrder(order, pending) && order != card.ListedOrder) {
        ReplaceCachedVariable(VARIABLE_INDEX_BOOT_ORDER, ContentBytes(order));
        // Keeps FollowCachedBootOrder from taking this write for a change from elsewhere and
        // rebuilding the tiles.
        card.ListedOrder = std::move(order);
    }
}
