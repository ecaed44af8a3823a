#include "setup/pages/vexo/vexo_mode.h"

#include "setup/hot_keys.h"
#include "setup/items/item_tree.h"
#include "setup/page_display.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/boot_menus.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/main_frame.h"
#include "setup/pages/vexo/boot_card.h"
#include "setup/pages/vexo/dashboard_card.h"
#include "setup/pages/vexo/fan_cards.h"
#include "setup/pages/vexo/image_ids.h"
#include "setup/pages/vexo/oc_mode_card.h"
#include "setup/pages/vexo/system_cards.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/input/input_manager.h"

namespace {

constexpr int kHeaderHeight = 90;
constexpr int kCardsTop = 78;
constexpr int kFanCardsTop = 437;
// The tuning card and the boot list share it.
constexpr int kRightColumnHeight = 541;

void VexoPageTick() {
    // A sensor that is read in the middle of a drag would make the tile stutter.
    if (CInputManager::GetInstance().IsPointerBusy()) {
        return;
    }
    UpdateNextVexoFan();
    UpdateVexoMonitor();
    // The search page can change it from under this one.
    FollowCachedBootOrder();
}

PAGE_ELEMENT BuildBootMenuButton() {
    return style::Tile(0, ShowGraphicalBootMenu)
        .Size(kRightColumnWidth, 65)
        .Add({
            style::Picture(image::kBootMenuIcon).At(23, 20, 24, 24),
            style::Heading(kStrVexoBootMenuButton).At(57, 0, 224, 65),
        });
}

// Built the first time that it is shown: most entries into setup never show it.
ItemRef& VexoModePage() {
    if (gRun.VexoModePage) {
        return gRun.VexoModePage;
    }
    const PAGE_ELEMENT tuning = BuildOcModeCard().At(kRightColumnX, kCardsTop);
    gRun.VexoModePage =
        style::Page()
            // The cards stand in reading order: the arrows visit every one of them in turn, from its top or
            // bottom, and go round from the bottom bar to the header.
            .With({{UI_ATTR_ENTER_CHILDREN_AFRESH, true}})
            .OnTick(VexoPageTick)
            .Add({
                BuildHeaderBar(MainPage::kVexo, kHeaderHeight),
                BuildSystemCards().At(theme::kGrid, kCardsTop),
                BuildFanCards().At(theme::kGrid, kFanCardsTop),
                tuning,
                BuildBootCard(*tuning.Item(), kCardsTop).With({{UI_ATTR_X, kRightColumnX}}),
                BuildBootMenuButton().At(kRightColumnX, kCardsTop + kRightColumnHeight + theme::kGrid),
                BuildBottomBar({
                    style::ToolButton({image::kDefaultsIcon, image::kDefaultsIconActive}, kStrVexoDefaultButton,
                                      AskLoadOptimizedDefaults),
                    style::ToolButton({image::kSaveExitIcon, image::kSaveExitIconActive}, kStrVexoSaveButton, OnF10Key),
                    style::ToolButton({image::kAdvancedIcon, image::kAdvancedIconActive}, kStrVexoAdvancedButton,
                                      SwitchToAdvancedMode),
                }),
            });
    return gRun.VexoModePage;
}

}  // namespace

void PrepareVexoMode() {
    // The first call notes the tuning switches, so that later changes to them are seen.
    gBoardInfo.SyncOcModeWithOcSettings();
}

void SwitchToVexoMode() {
    ShowAsCurrentPage(VexoModePage());
    ReloadVexoMode();
    RefreshVexoMonitor();
    RefreshVexoFanTiles(true);
    // The focus would stay on the row of the frame that was left, out of sight: the page's first stop takes it.
    FocusItem(*gRun.VexoModePage);
}

void SwitchToAdvancedMode() {
    RefreshVexoFanTiles(false);
    CommitVexoMode();
    ReturnToAdvancedFrame();
}

void CommitVexoMode() {
    SaveVexoBootOrder();
    HandOverOcMode();
}

void ReloadVexoMode() {
    BuildVexoBootList();
    gBoardInfo.SyncOcModeWithOcSettings();
    ReadOcModeState();
    gBoardInfo.LoadFanProfiles();
    RefreshVexoFanChart();
}
