/*
 * Drives page, list, frame and panel containers inside a test scene and checks what a user would
 * notice: where they stand, which item has the focus and what their owner hears. Each test builds
 * controls below the page root, sends keys or pointer moves, and lets time pass before it looks at
 * positions. The owner has to adopt a control before the actions that control reports can be
 * checked.
 */
#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/containers/horizontal_list_container.h"
#include "ui/containers/setup_page_container.h"
#include "ui/containers/sliding_page_container.h"
#include "ui/containers/sliding_panel_container.h"
#include "ui/controls/button.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"

namespace {

using testing::ElementsAre;

constexpr UI_RECT kScreen{0, 0, 1024, 768};

class PageTest : public SceneTest {
protected:
    // Adds focusable items to the container's content node and returns them in the order they were
    // added. All get the same rectangle, so any difference in their places afterwards is the
    // container's own layout.
    static std::vector<CViewNode*> AddItems(CControl* container, int count) {
        std::vector<CViewNode*> items(count);
        for (CViewNode*& item : items) {
            item = Add(container->GetContentNode(), {0, 0, 100, 30}, {{UI_ATTR_FOCUSABLE, true}})->GetNode();
        }
        return items;
    }

    CFocusManager& focus = CFocusManager::GetInstance();
};

TEST_F(PageTest, SlidesInFromItsFirstHomeAndFadesOut) {
    CPageContainer* page = Add<CPageContainer>(PageRoot(), kScreen);
    CViewNode* node = page->GetNode();
    page->StartTransition();
    EXPECT_EQ(node->GetX(), 1024);
    Animate(200ms);
    // After 200 ms an eighth of the way is covered: 1024 - 1024 / 8 = 896. The fade below follows
    // the same curve: 255 - 255 / 8 gives 223.
    EXPECT_EQ(node->GetX(), 896);
    EXPECT_FALSE(gPageTransitionIdle);
    // A second start in the middle of the slide must still end at x = 0, not at a place reckoned
    // from 896.
    page->StartTransition();
    Animate(400ms);
    EXPECT_EQ(node->GetX(), 0);
    EXPECT_TRUE(gPageTransitionIdle);

    page->SetFading(true);
    page->StartTransition();
    Animate(200ms);
    EXPECT_EQ(node->GetAlpha(), 223);
    Animate(200ms);
    EXPECT_FALSE(node->IsVisible());
    // The alpha is back at full once the page is hidden; otherwise the page would be transparent
    // the next time it is shown.
    EXPECT_EQ(node->GetAlpha(), 255);

    page->StartTransition();
    // No frame runs after the removal, so taking the node away must itself set the global flag
    // back to idle.
    node->RemoveFromParent();
    EXPECT_TRUE(gPageTransitionIdle);
}

TEST_F(PageTest, TheOwnerGetsTicksAndUnhandledKeys) {
    CPageContainer* page = Add<CPageContainer>(PageRoot(), kScreen, {{UI_ATTR_REFRESH_PERIOD, 10}});
    owner.Adopt(page);
    CCompositor::GetInstance().SetKeyTarget(page->GetNode());
    // This is long enough for two ticks of the refresh period but not for a third, so the key
    // press comes last in the list of actions.
    RunFor(2050ms);
    Press(SCAN_UP);
    EXPECT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_TIMER, CONTROL_ACTION_TIMER, SETUP_ACTION_UP));
    EXPECT_TRUE(owner.events.back().IsKey);
}

// The mode is the index into the outcomes, and each character is the result of one key. In mode 0,
// "1100>" says that left and up go to item 1, right and down wrap round to item 0, and Tab leaves
// for the neighbour behind the page.
TEST_F(PageTest, EachNavigationModeHasItsOwnEnds) {
    // Where left, up, right, down and Tab lead from the last of three items in a page between two neighbours:
    // to item 0, 1 or 2, before the page (<) or behind it (>).
    const std::string kOutcomes[] = {"1100>", "11>>>", "12>20", "120>>", "1<02>", "1<0>>", "1222>", "", "12>20"};
    // The order must match the columns of the outcome strings.
    const Key kKeys[] = {SCAN_LEFT, SCAN_UP, SCAN_RIGHT, SCAN_DOWN, CHAR_TAB};
    for (int mode = 0; mode < std::ssize(kOutcomes); ++mode) {
        CControl* outer = Add<CSlidingPageContainer>(PageRoot(), kScreen);
        // The neighbour marked < is added before the page and the one marked > after it, so the
        // order of adding puts the page between them.
        std::map<CViewNode*, char> names{{AddItems(outer, 1)[0], '<'}};
        const auto items =
            AddItems(Add<CPageContainer>(outer->GetNode(), kScreen, {{UI_ATTR_NAVIGATION_MODE, mode}}), 3);
        names.insert({{items[0], '0'}, {items[1], '1'}, {items[2], '2'}, {AddItems(outer, 1)[0], '>'}});
        if (mode == PAGE_NAV_TRANSPARENT) {
            // Such a page is not there for its parent, which takes the items for its own children.
            focus.SetFocus(items[2]);
            EXPECT_EQ(outer->GetNode()->GetFocusedChild(), items[2]);
            continue;
        }
        std::string outcome;
        for (const Key key : kKeys) {
            // Each key starts from the last item again, so its result does not depend on the keys
            // before it.
            focus.SetFocus(items[2]);
            Press(key);
            // Focus on a node that is not in the map adds a zero character here, which makes the
            // comparison below fail.
            outcome += names[Focused()];
        }
        EXPECT_EQ(outcome, kOutcomes[mode]) << "mode " << mode;
    }
}

// With no neighbours to move on to, down from the last item comes round to the first.
TEST_F(PageTest, APageOnTheRootWrapsAndEndDoesNotComeBack) {
    CPageContainer* page = Add<CPageContainer>(PageRoot(), kScreen);
    const auto items = AddItems(page, 3);
    focus.SetFocus(items[2]);
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), items[0]);
    EXPECT_TRUE(page->GetNode()->OnKey(SETUP_ACTION_END));
    EXPECT_EQ(Focused(), items[2]);
}

TEST_F(PageTest, TheSetupFrameSteersItsTabRowAndNamesTheFocusedItem) {
    CControl* frame = Add<COrvaSetupPageContainer>(PageRoot(), kScreen);
    owner.Adopt(frame);
    const auto tabs =
        AddItems(Add<CHorizontalListContainer>(frame->GetNode(), {0, 0, 500, 30}, {{UI_ATTR_NO_WRAP, true}}), 2);
    CViewNode* item = AddItems(Add<CPageContainer>(frame->GetNode(), kScreen), 1)[0];
    CONTROL_CONTEXT binding;
    // The address of this context is what identifies the item in the event the owner receives.
    ControlOf(item)->SetCallbackContext(&binding);

    focus.SetFocus(tabs[0]);
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), tabs[0]);
    focus.SetFocus(item);
    // There is exactly one action: neither the focus on the tab nor the left key that stopped at
    // the first tab was reported.
    ASSERT_THAT(owner.Actions(), ElementsAre(CONTROL_ACTION_FOCUS_ITEM));
    EXPECT_EQ(owner.events[0].Item, &binding);
    // The focus is inside the page, yet the key moves the tab row on from its first tab to its
    // second.
    Press(SCAN_RIGHT);
    EXPECT_EQ(Focused(), tabs[1]);
}

TEST_F(PageTest, AHorizontalListWrapsAndKeepsTheFocusInView) {
    CControl* list = Add<CHorizontalListContainer>(PageRoot(), {0, 0, 250, 30}, {{UI_ATTR_START_OFFSET, 0}});
    const auto items = AddItems(list, 4);
    focus.SetFocus(items[0]);
    Press(SCAN_LEFT);
    RunFor(100ms);
    EXPECT_EQ(Focused(), items[3]);
    // Four items of 100 do not fit into a width of 250, so wrapping to the last one scrolls until
    // its right edge meets the list's.
    EXPECT_EQ(items[3]->GetBounds().Right, 250);
    Press(SCAN_LEFT);
    RunFor(100ms);
    // The item before the last is already in view, so moving to it must not scroll the list.
    EXPECT_EQ(items[3]->GetBounds().Right, 250);
    // The first press returns to the last item and the second wraps to the first, which scrolls
    // the list back to its start.
    Press(SCAN_RIGHT, 2);
    RunFor(100ms);
    EXPECT_EQ(Focused(), items[0]);
    EXPECT_EQ(items[0]->GetAbsoluteX(), 0);
}

TEST_F(PageTest, AHorizontalListActivatesWhatTheArrowsReachButNotHomeOrEnd) {
    CControl* list =
        Add<CHorizontalListContainer>(PageRoot(), {0, 0, 500, 30}, {{UI_ATTR_ACTIVATE_ITEM_ON_FOCUS, true}});
    std::vector<CButton*> tabs;
    for (int tab = 0; tab < 3; ++tab) {
        tabs.push_back(Add<CButton>(list->GetContentNode(), {0, 0, 100, 30}));
        owner.Adopt(tabs.back());
    }
    focus.SetFocus(tabs[0]->GetNode());
    Press(SCAN_RIGHT);
    Press(SCAN_LEFT);
    // One activation for each arrow key; setting the focus directly beforehand added none.
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2);
    // A button turns Home and End into messages for the page; the list answers them only as its own keys.
    EXPECT_TRUE(list->OnKey(SETUP_ACTION_END));
    EXPECT_EQ(Focused(), tabs[2]->GetNode());
    EXPECT_TRUE(list->OnKey(SETUP_ACTION_HOME));
    EXPECT_EQ(Focused(), tabs[0]->GetNode());
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2);
}

TEST_F(PageTest, ThePanelSlidesInAtItsCornerAndStaysHiddenAfterwards) {
    CControl* panel =
        Add<CSlidingPanelContainer>(PageRoot(), {800, 0, 1000, 300}, {{UI_ATTR_ORIENTATION, UI_AXIS_VERTICAL}});
    const auto items = AddItems(panel, 2);
    // At x = 979 the pointer is one pixel short of the strip that opens the panel; 980 is 20
    // pixels from the panel's right edge at 1000.
    MoveTo(979, 5);
    EXPECT_FALSE(CAnimationManager::GetInstance().IsAnimating());
    MoveTo(980, 20);
    RunFor(350ms);
    // At about half its run the panel has come in by an eighth of its width of 200, so it stands
    // near 1000 - 25 = 975. The tolerance allows for where the last frame fell.
    EXPECT_NEAR(panel->GetNode()->GetX(), 975, 2);
    RunFor(400ms);
    EXPECT_EQ(items[1]->GetBounds(), UI_RECT::FromSize(800, 30, 100, 30));
    focus.SetFocus(items[0]);
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), items[1]);

    // The pointer leaves first below the panel, then to its left. The check at the start of the
    // second pass shows that leaving below does not hide it.
    for (const UI_POINT away : {UI_POINT{900, 400}, UI_POINT{700, 200}}) {
        EXPECT_TRUE(panel->GetNode()->IsVisible());
        MoveTo(900, 200);
        MoveTo(away.X, away.Y);
        RunFor(750ms);
    }
    MoveTo(990, 5);
    RunFor(750ms);
    EXPECT_FALSE(panel->GetNode()->IsVisible());
    // A hidden panel must not offer its items to the focus search.
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_FIRST_ENABLED), nullptr);
}

}  // namespace
