#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/grid_container.h"

namespace {

using testing::ElementsAre;

class DragContainerTest : public SceneTest {
protected:
    void AddTiles(CControl* container, int count, int width = 100, int height = 50) {
        for (int i = 0; i < count; ++i) {
            tiles.push_back(
                Add(container->GetContentNode(), {0, 0, width, height}, {{UI_ATTR_FOCUSABLE, true}})->GetNode());
        }
        Settle();
    }

    CGridContainer* AddGrid(UI_AXIS axis, const UI_RECT& place) {
        auto* grid = Add<CGridContainer>(
            PageRoot(), place, {{UI_ATTR_ORIENTATION, axis}, {UI_ATTR_START_OFFSET, 10}, {UI_ATTR_ITEM_SPACING, 5}});
        owner.Adopt(grid);
        return grid;
    }

    std::vector<int> Starts(UI_AXIS axis) const {
        std::vector<int> starts;
        for (const CViewNode* tile : tiles) {
            starts.push_back(tile->GetStart(axis));
        }
        return starts;
    }

    std::vector<UINT16> ReportedOrder() const { return *owner.LastValue(CONTROL_ACTION_ACTIVATE).AsIds(); }

    std::vector<CViewNode*> tiles;
};

TEST_F(DragContainerTest, GridTilesSwapHalfwayAndTheOrderIsReported) {
    CGridContainer* grid = AddGrid(UI_AXIS_HORIZONTAL, {0, 0, 400, 60});
    AddTiles(grid, 3);
    grid->SetShownValue(UI_VALUE::FromIds({7, 7, 9}));
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(10, 115, 220));
    EXPECT_EQ(grid->GetContentNode()->GetWidth(), 330);

    ButtonDown(20, 20);
    MoveTo(70, 40);
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(60, 115, 220));
    EXPECT_EQ(tiles[0]->GetY(), 0);
    MoveTo(75, 20);
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(115, 10, 220));
    MoveTo(900, 20);
    ButtonUp(900, 20);
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(220, 10, 115));
    EXPECT_THAT(ReportedOrder(), ElementsAre(7, 9, 7));
    EXPECT_EQ(CFocusManager::GetInstance().FindFocusCandidate(FOCUS_FIRST), tiles[1]);

    Drag({230, 20}, {200, 20});
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(220, 10, 115));
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2u);

    // Only the pointer puts tiles in order.
    CFocusManager::GetInstance().SetFocus(tiles[1]);
    for (const SETUP_ACTION key : {SETUP_ACTION_PLUS, SETUP_ACTION_MINUS}) {
        EXPECT_FALSE(grid->GetNode()->OnKey(key));
    }
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(220, 10, 115));
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2u);
}

TEST_F(DragContainerTest, ALongGridScrollsKeepsItsIdsAndForgetsRemovedTiles) {
    CGridContainer* grid = AddGrid(UI_AXIS_VERTICAL, {0, 0, 100, 200});
    AddTiles(grid, 13);
    const UI_VALUE ids = UI_VALUE::FromIds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    grid->SetShownValue(ids);
    CFocusManager::GetInstance().FocusFirst();
    Press(SCAN_END);
    RunFor(100ms);
    EXPECT_EQ(tiles[12]->GetBounds().Bottom, 195);

    Drag({50, 170}, {50, 110});
    grid->SetShownValue(ids);
    tiles[0]->RemoveFromParent();
    Click(tiles[12]);
    EXPECT_THAT(ReportedOrder(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11));
    grid->ResetLayout();
    EXPECT_EQ(tiles[1]->GetAbsoluteY(), 10);
}

TEST_F(DragContainerTest, FlowWrapsAndReordersTheFocusByX) {
    CControl* flow = Add<CFlowContainer>(PageRoot(), {0, 0, 330, 200},
                                         {{UI_ATTR_LAYOUT_SPACING_X, 10}, {UI_ATTR_LAYOUT_SPACING_Y, 4}});
    AddTiles(flow, 4);
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(0, 110, 220, 0));
    EXPECT_EQ(tiles[3]->GetY(), 54);

    Drag({230, 20}, {10, 20}, 20);
    flow->GetContentNode()->Relayout();
    EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(110, 220, 0, 0));

    CFocusManager::GetInstance().SetFocus(tiles[0]);
    EXPECT_TRUE(flow->GetNode()->OnKey(SETUP_ACTION_RIGHT));
    EXPECT_EQ(Focused(), tiles[1]);
    EXPECT_FALSE(flow->GetNode()->OnKey(SETUP_ACTION_RIGHT));
}

// However fast the pointer, every tile that the dragged one passes closes up behind it. Swapping with one tile a move
// would leave a tile it passed on the far side of it, so the order would depend on the speed of the hand.
TEST_F(DragContainerTest, AFastDragEndsInTheOrderOfASlowOne) {
    for (const int steps : {20, 1}) {
        const int top = steps * 10;
        tiles.clear();
        CControl* flow = Add<CFlowContainer>(PageRoot(), {0, top, 440, top + 60}, {{UI_ATTR_LAYOUT_SPACING_X, 10}});
        AddTiles(flow, 4);
        ASSERT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(0, 110, 220, 330));
        Drag({20, top + 20}, {370, top + 20}, steps);
        flow->GetContentNode()->Relayout();
        EXPECT_THAT(Starts(UI_AXIS_HORIZONTAL), ElementsAre(330, 0, 110, 220)) << steps << " moves";
    }
}

TEST_F(DragContainerTest, ATileLargerThanItsContainerComesToRest) {
    AddTiles(Add<CFlowContainer>(PageRoot(), {0, 0, 80, 40}), 1);
    ButtonDown(20, 20);
    MoveTo(60, 30);
    EXPECT_EQ(tiles[0]->GetPosition(), (UI_POINT{0, 0}));
}

}  // namespace
