#include "setup/pages/start/start_page.h"

#include <algorithm>
#include <array>

#include "platform/variables.h"
#include "setup/external_program.h"
#include "setup/image_ids.h"
#include "setup/main_setup.h"
#include "setup/page_display.h"
#include "setup/pages/start/boot_pages.h"
#include "setup/pages/start/image_ids.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/scale.h"

namespace {

constexpr VariableId kLayoutOrderVariable{u"FPLayoutOrder", Guid("4DB88A62-6721-47A0-9082-280B00323594")};

void StartEnterSetup() {
    if (EFI_ERROR(StartMainSetup())) {
        ShowStartPage();
    }
}

void StartLaunchShell() {
    LaunchShell(u"shell.efi");
    GoBack();
}

struct StartTile {
    UINT16 Id;  // As the stored order names it.
    UINT16 Picture;
    EFI_STRING_ID Name;
    void (*Open)();
};

constexpr StartTile kTiles[] = {
    {5, image::kTileEnterSetup, kStrStartEnterSetup, StartEnterSetup},
    {6, image::kTileLeaveSetup, kStrStartLeaveSetup, QuitSetup},
    {7, image::kTileShell, kStrStartLaunchShell, StartLaunchShell},
    {8, image::kTileBootOrder, kStrBootPageTitle, StartBootPage},
    {9, image::kTileBbsMenu, kStrBbsMenuTitle, StartBbsMenu},
};

using TileOrder = std::array<UINT16, std::size(kTiles)>;

constexpr int kLeft = 90;
constexpr int kGridWidth = 844;
constexpr int kTileWidth = 156;
constexpr int kTileHeight = 196;

// The operating system can write the variable too.
TileOrder LoadTileOrder() {
    TileOrder table_order{};
    std::ranges::transform(kTiles, table_order.begin(), &StartTile::Id);
    const std::optional<TileOrder> stored = ReadVariableAs<TileOrder>(kLayoutOrderVariable);
    return stored && std::ranges::is_permutation(*stored, table_order) ? *stored : table_order;
}

struct StartPage {
    TileOrder Order = LoadTileOrder();
    ItemRef Root;
};

PAGE_ELEMENT BuildTile(const StartTile& tile) {
    return style::Tile(tile.Id, tile.Open)
        .Size(kTileWidth, kTileHeight)
        .Add({
            style::Picture(tile.Picture).At((kTileWidth - 64) / 2, 44, 64, 64),
            style::Heading(tile.Name).At(4, 124, kTileWidth - 8, 52).Align(UI_ALIGN_CENTER),
        });
}

ItemRef BuildStartPage(TileOrder& order) {
    PAGE_ELEMENT grid =
        PAGE_ELEMENT(ElementKind::kGrid)
            .At(kLeft, 264, kGridWidth, kTileHeight)
            .With({{UI_ATTR_ORIENTATION, UI_AXIS_HORIZONTAL}, {UI_ATTR_ITEM_SPACING, 16}})
            .OnChange([&order](const UI_VALUE& ids) { std::ranges::copy(*ids.AsIds(), order.begin()); });
    for (const UINT16 id : order) {
        grid.Add(BuildTile(*std::ranges::find(kTiles, id, &StartTile::Id)));
    }
    return StartStylePage().HidesInputPanel().Add({
        style::Title(kStrStartTitle).At(kLeft, 50, 640, 72).Font(50),
        grid,
        style::Text(kStrStartHint).At(kLeft, 476, kGridWidth, 40).Color(theme::kTextSecondary).Align(UI_ALIGN_CENTER),
    });
}

}  // namespace

void ShowStartPage() {
    StartPage& page = gRun.State<StartPage>();
    if (!page.Root) {
        page.Root = BuildStartPage(page.Order);
    }
    ShowAsCurrentPage(page.Root);
}

EFI_STATUS SaveStartPageLayout() {
    return WriteVariableAs(kLayoutOrderVariable, kPersistentRuntime, gRun.State<StartPage>().Order);
}

PAGE_ELEMENT StartStylePage() {
    return style::Page().Add({
        style::Picture(image::kStartBackground).At(0, 0, kDesignWidth, kDesignHeight),
        style::Text(kStrVersionLine).At(kLeft, 705, 640, 28).Color(theme::kTextSecondary),
        style::Picture(image::kBrandMark).At(814, 705, 28, 28),
        style::Picture(image::kBrandWordmark).At(850, 709, 84, 20),
    });
}
