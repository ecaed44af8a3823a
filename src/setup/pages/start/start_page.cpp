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
    style::StateImages Look;
    void (*Open)();
};

constexpr StartTile kTiles[] = {
    {5, {image::kTileEnterSetup, image::kTileEnterSetupHover, image::kTileEnterSetupFocused}, StartEnterSetup},
    {6, {image::kTileLeaveSetup, image::kTileLeaveSetupHover, image::kTileLeaveSetupFocused}, QuitSetup},
    {7, {image::kTileShell, image::kTileShellHover, image::kTileShellFocused}, StartLaunchShell},
    {8, {image::kTileBootOrder, image::kTileBootOrderHover, image::kTileBootOrderFocused}, StartBootPage},
    {9, {image::kTileBbsMenu, image::kTileBbsMenuHover, image::kTileBbsMenuFocused}, StartBbsMenu},
};

using TileOrder = std::array<UINT16, std::size(kTiles)>;

constexpr int kLeft = 90;
constexpr int kTileWidth = 195;
constexpr int kTileHeight = 122;
// Four tiles and a part of the fifth fill the strip; the rest of it scrolls in with the focus.
constexpr int kTileSpacing = 0;
// Translations of "Start" need more than 120 at 50 points.
constexpr int kTitleWidth = 640;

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
    return style::PictureButton(tile.Look, tile.Open)
        .Prepare([id = tile.Id](CControl& button) { button.GetNode()->SetId(id); })
        .Size(kTileWidth, kTileHeight);
}

ItemRef BuildStartPage(TileOrder& order) {
    PAGE_ELEMENT grid =
        PAGE_ELEMENT(ElementKind::kGrid)
            .At(kLeft, 105, 844, 508)
            .With({{UI_ATTR_ORIENTATION, UI_AXIS_HORIZONTAL},
                   {UI_ATTR_CROSS_EXTENT, 100},
                   {UI_ATTR_ITEM_SPACING, kTileSpacing}})
            .OnChange([&order](const UI_VALUE& ids) { std::ranges::copy(*ids.AsIds(), order.begin()); });
    for (const UINT16 id : order) {
        grid.Add(BuildTile(*std::ranges::find(kTiles, id, &StartTile::Id)));
    }
    return StartStylePage().HidesInputPanel().Add({
        grid,
        style::Text(kStrNoticeLine).At(kLeft, 705, 400, 20).Font(14).Color(theme::kTextSecondary),
        style::Title(kStrStartTitle).At(kLeft, 50, kTitleWidth, 60).Font(50),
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
    return style::Page().Add(style::Picture(image::kStartBackground).At(0, 0, kDesignWidth, kDesignHeight));
}
