/*
 * Builds the fan tiles and the CPU fan's curve card, then keeps them current from the board's
 * readings. BuildFanCards records the present headers and the items of their tiles in the shared
 * Fans state. After that, UpdateNextVexoFan reads one tile per call in rotation, while
 * RefreshVexoFanTiles reads the whole list. The curve is refreshed separately, by
 * RefreshVexoFanChart.
 */
#include "setup/pages/vexo/fan_cards.h"

#include <vector>

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "setup/board_info.h"
#include "setup/fan_chart_points.h"
#include "setup/image_ids.h"
#include "setup/page_display.h"
#include "setup/pages/vexo/dashboard_card.h"
#include "setup/pages/vexo/image_ids.h"
#include "setup/plugins.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/controls/busy_spinner.h"
#include "ui/controls/chart.h"
#include "ui/image_ids.h"

namespace {

enum class FanKind { kFan, kLiquid };

// A row's index is also its offset from BOARD_INFO_FIRST_FAN and BOARD_VALUE_FIRST_FAN. Headers
// that the board lacks therefore stay in the table with Present false; removing one would shift
// the readings of those after it.
struct FanRow {
    const CHAR16* Name;  // As it is printed on the board.
    bool Present = false;
    FanKind Kind = FanKind::kFan;
};

// In the order of the board's fan texts and values.
constexpr FanRow kFans[] = {
    {u"CPU FAN", true},
    {u"CHA_FAN1", true},
    {u"CHA_FAN2", true},
    {u"CHA_FAN3", true},
    {u"AIO PUMP", true, FanKind::kLiquid},
    {u"CPU_OPT", true},
    {u"EXT FAN1"},
    {u"EXT FAN2"},
    {u"EXT FAN3"},
    {u"ASST1 FAN"},
    {u"ASST2 FAN"},
    {u"ASST3 FAN"},
    {u"ASST4 FAN"},
    {u"ASST5 FAN"},
    {u"Water Pump"},
    {u"AIO_PUMP", false, FanKind::kLiquid},
    {u"W_FLOW", false, FanKind::kLiquid},
    {u"W_FLOW2", false, FanKind::kLiquid},
    {u"HAMP FAN"},
};

// At 999 rpm the spinner still uses the long sequence, at 1000 the short one.
constexpr UINT64 kSlowestFastRpm = 1000;

constexpr int kCardHeight = 255;
constexpr int kTileWidth = 175;
constexpr int kTileHeight = 44;
constexpr int kTileRowWidth = 2 * kTileWidth + theme::kGrid;
constexpr int kChartWidth = 236;
constexpr int kChartHeight = 143;
// Keeps a curve that runs along an edge whole.
constexpr int kChartInset = 4;

// Text stays empty until the first successful reading, and the label shows "not available" until
// then.
struct FanTile {
    INT32 Row;
    std::optional<std::u16string> Text{};
    SETUP_ITEM* Label = nullptr;
    SETUP_ITEM* Spinner = nullptr;
};

struct Fans {
    std::vector<FanTile> Tiles;
    size_t Next = 0;
    SETUP_ITEM* Chart = nullptr;
};

Fans& GetFans() {
    return gRun.State<Fans>();
}

// A liquid header keeps the pump picture at whatever speed, and a fan at 0 rpm shows the stopped
// picture. A fan at 1200 rpm gets image id 0 and the short sequence, and runs if `animate` is set.
void ShowSpeed(CBusySpinner& spinner, FanKind kind, UINT64 rpm, bool animate) {
    const bool turns = kind == FanKind::kFan && rpm != 0;
    spinner.SetStillImageId(turns ? 0 : kind == FanKind::kLiquid ? image::kPump : image::kFanStopped);
    spinner.SetStyle(rpm < kSlowestFastRpm ? SPINNER_LONG_SEQUENCE : SPINNER_SHORT_SEQUENCE);
    // SetRunning is called on a change alone, so repeated readings leave a spinner that is already
    // running undisturbed.
    if (const bool running = turns && animate; running != spinner.IsRunning()) {
        spinner.SetRunning(running);
    }
}

void ReadFan(FanTile& tile, bool animate) {
    // Without a new text the tile keeps its last one.
    if (auto text = gBoardInfo.GetBoardInfoText(static_cast<BOARD_INFO_ID>(BOARD_INFO_FIRST_FAN + tile.Row))) {
        tile.Text = std::move(text);
        RefreshChangedItems(*tile.Label);
    }
    if (auto* spinner = tile.Spinner->WidgetAs<CBusySpinner>()) {
        const UINT64 rpm = gBoardInfo.GetBoardValue(static_cast<BOARD_VALUE_ID>(BOARD_VALUE_FIRST_FAN + tile.Row));
        ShowSpeed(*spinner, kFans[tile.Row].Kind, rpm, animate);
    }
}

PAGE_ELEMENT BuildFanTile(FanTile& tile) {
    return style::Card(theme::kCard)
        .Size(kTileWidth, kTileHeight)
        .Add({
            PAGE_ELEMENT(ElementKind::kBusySpinner).At(8, 4, 36, 36).As(tile.Spinner),
            style::Caption(kFans[tile.Row].Name).At(52, 2, 120, 18),
            style::Heading([&tile] { return tile.Text.value_or(GetEngineString(kStrNotAvailable)); })
                .At(52, 19, 120, 24)
                .As(tile.Label),
        });
}

// Two to a row; a board with more than six headers scrolls.
PAGE_ELEMENT BuildFanTiles() {
    // The vector is filled completely before the first tile is built. BuildFanTile hands out
    // references to its elements, for the label's text and the item pointers, and a later
    // push_back could move the elements and leave those dangling.
    std::vector<FanTile>& tiles = GetFans().Tiles;
    for (INT32 row = 0; row < std::ssize(kFans); ++row) {
        if (kFans[row].Present) {
            tiles.push_back({row});
        }
    }
    PAGE_ELEMENT list = style::Column(theme::kGrid).Size(kTileRowWidth, 3 * kTileHeight + 3 * theme::kGrid);
    for (size_t first = 0; first < tiles.size(); first += 2) {
        PAGE_ELEMENT pair = style::Group().Size(kTileRowWidth, kTileHeight).Add(BuildFanTile(tiles[first]));
        // With an odd number of tiles the last row holds just one.
        if (first + 1 < tiles.size()) {
            pair.Add(BuildFanTile(tiles[first + 1]).At(kTileWidth + theme::kGrid, 0));
        }
        list.Add(pair);
    }
    return list;
}

PAGE_ELEMENT BuildCurveCard() {
    constexpr int kWidth = 319;
    constexpr int kLeft = 56;
    constexpr int kTop = 44;
    // The grid picture and the chart share one rectangle, larger than the plot by the inset on
    // each side: 236 + 8 by 143 + 8 gives 244 x 151, the size of the picture. The curve offsets
    // below move the curve back onto the plot.
    const auto over_chart = [](PAGE_ELEMENT element) {
        return element.At(kLeft - kChartInset, kTop - kChartInset, kChartWidth + 2 * kChartInset,
                          kChartHeight + 2 * kChartInset);
    };
    PAGE_ELEMENT card = DashboardCard(image::kFanIconActive, kStrVexoCpuFan, kWidth, kCardHeight);
    // Labels are centred on their grid lines. For 50 the percentage starts at y = 44 + 71 - 9 =
    // 106 and is 18 high; the temperature starts at x = 56 + 118 - 24 = 150 and is 48 wide.
    for (const int step : {0, 50, 100}) {
        card.Add({
            style::Caption(Format(u"%d%%", step))
                .At(4, kTop + kChartHeight * (100 - step) / 100 - 9, kLeft - 12, 18)
                .Align(UI_ALIGN_END),
            style::Caption(Format(u"%d°C", step))
                .At(kLeft + kChartWidth * step / 100 - 24, kTop + kChartHeight + 5, 48, 18)
                .Align(UI_ALIGN_CENTER),
        });
    }
    return card.Add({
        over_chart(style::Picture(image::kFanCardGrid)),
        over_chart(PAGE_ELEMENT(ElementKind::kChart))
            .With({
                {UI_ATTR_CHART_MODE, CHART_MODE{.Curve = true}},
                {UI_ATTR_CURVE_OFFSET_X, kChartInset},
                {UI_ATTR_CURVE_OFFSET_Y, kChartInset},
            })
            .As(GetFans().Chart),
        style::Button(kStrVexoFanControl, gSetupPlugins.OpenSorelFanPage)
            .At(kCardMargin, 214, kWidth - 2 * kCardMargin, 30)
            .Tooltip(kStrFanHint),
    });
}

}  // namespace

PAGE_ELEMENT BuildFanCards() {
    constexpr int kTilesWidth = kTileRowWidth + 2 * kCardMargin;
    return style::Group()
        .Size(711, kCardHeight)
        .Add({
            DashboardCard(image::kFanIconActive, kStrVexoFanProfile, kTilesWidth, kCardHeight)
                .Add(BuildFanTiles().At(kCardMargin, 40)),
            BuildCurveCard().At(kTilesWidth + theme::kGrid, 0),
        });
}

void UpdateNextVexoFan() {
    if (Fans& fans = GetFans(); !fans.Tiles.empty()) {
        ReadFan(fans.Tiles[fans.Next], true);
        // With six tiles, a given fan is read again on every sixth call.
        fans.Next = (fans.Next + 1) % fans.Tiles.size();
    }
}

void RefreshVexoFanTiles(bool animate) {
    for (FanTile& tile : GetFans().Tiles) {
        ReadFan(tile, animate);
    }
}

void RefreshVexoFanChart() {
    if (const SETUP_ITEM* chart = GetFans().Chart; chart && chart->Widget) {
        // The conversion rewrites this local record for the plot's size without the inset, which
        // the chart's offsets add.
        FAN_PROFILE_RECORD record = gBoardInfo.GetCpuFanProfile();
        ConvertProfileToChart(record, kChartWidth, kChartHeight);
        chart->WidgetAs<CChart>()->SetRecord(record);
    }
}
