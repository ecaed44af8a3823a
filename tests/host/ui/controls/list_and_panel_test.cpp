/*
 * Checks how a vertical list and a panel lay out, scroll, focus and light up the buttons inside
 * them. Each fixture builds controls under the scene's page root, drives them with simulated keys
 * and pointer moves or by calling their nodes directly, then reads back positions, focus, pixels
 * or recorded messages. Items go into a control's content node, not its own node, because that is
 * the node that is laid out and, in the list, moved by scrolling. Where a test calls Animate or
 * Settle, it does so before reading the result.
 */
#include <gmock/gmock.h>

#include "tests/host/ui/controls/control_scene.h"
#include "ui/controls/label.h"

namespace {

using testing::ElementsAre;

class VerticalListTest : public ControlScene {
protected:
    // Rows are all created at 0, 0, and the list's layout stacks them. The count must be at least
    // 1, since front() of an empty vector is undefined.
    void Fill(int count, int height) {
        for (int row = 0; row < count; ++row) {
            rows.push_back(Add<CButton>(list->GetContentNode(), At(0, 0, 280, height)));
        }
        Focus(rows.front());
    }

    // Scrolling moves the content node up to a negative Y, so the sign is turned to give a
    // distance from the top.
    int Scrolled() const { return -list->GetContentNode()->GetY(); }
    // The first count demands a solid thumb 3 pixels wide between top and bottom; the second finds
    // the same number in the whole list, so no thumb pixel lies elsewhere. With top equal to
    // bottom it therefore means that no thumb is drawn.
    bool ThumbSpans(int top, int bottom) {
        return CountPixels(theme::kScrollThumb, {290, top, 293, bottom}) == 3 * size_t(bottom - top) &&
               CountPixels(theme::kScrollThumb, At(0, 0, 300, 200)) == 3 * size_t(bottom - top);
    }

    CVerticalListContainer* list = Add<CVerticalListContainer>(PageRoot(), At(0, 0, 300, 200));
    std::vector<CButton*> rows;
};

TEST_F(VerticalListTest, TheThumbShrinksWithALongContent) {
    Fill(500, 40);
    EXPECT_TRUE(ThumbSpans(0, 2)) << "200 - 19800 x 200 / 20000";
}

TEST_F(VerticalListTest, EndScrollsToTheLastRowAndTheThumbFollows) {
    Fill(10, 40);
    // 200 visible of 400 pixels gives a thumb of 100.
    EXPECT_TRUE(ThumbSpans(0, 100));

    Press(SCAN_END);
    Animate(100ms);
    EXPECT_EQ(Focused(), rows.back()->GetNode());
    EXPECT_TRUE(ThumbSpans(100, 200));
}

TEST_F(VerticalListTest, ArrowsSkipRowsThatTakeNoFocusAndScrollOnlyWhenNeeded) {
    Fill(10, 40);
    rows[1]->SetState(CONTROL_STATE_DISABLED);
    rows[2]->SetState(CONTROL_STATE_HIDDEN);
    // Focus goes from row 0 to 3, 4 and 5. The hidden row takes no room, so row 5 is the fifth one
    // shown and ends at 5 x 40 = 200, just inside the view; row 6 ends at 240 and needs 40 of
    // scrolling.
    Press(SCAN_DOWN, 3);
    Animate(100ms);
    EXPECT_EQ(Focused(), rows[5]->GetNode());
    EXPECT_EQ(Scrolled(), 0);

    Press(SCAN_DOWN);
    Animate(100ms);
    EXPECT_EQ(Scrolled(), 40);
}

TEST_F(VerticalListTest, TheWheelMovesOneRowAlsoAfterAControlKey) {
    Fill(10, 40);
    Press({u'a', EFI_LEFT_CONTROL_PRESSED});
    Click(50, 20, POINTER_CODE_WHEEL_DOWN);
    EXPECT_EQ(Focused(), rows[1]->GetNode());
}

TEST_F(VerticalListTest, PagingShowsTheCutRowWholeAndStopsAtTheEnds) {
    Fill(12, 45);
    std::vector<int> positions;
    for (const Key key : {SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_PAGE_UP, SCAN_PAGE_UP}) {
        Press(key);
        positions.push_back(Scrolled());
        EXPECT_TRUE(list->GetNode()->GetBounds().Contains(Focused()->GetBounds()));
    }
    // The content is 540 high, so 340 is the furthest scroll. Page Down puts the row cut by the
    // bottom edge at the top: row 4 at 180, then row 8 at 360, held to 340. Page Up puts the row
    // cut by the top edge at the bottom: row 7 ends at 360, giving 160, then row 3 ends at 180,
    // giving -20, held to 0.
    EXPECT_THAT(positions, ElementsAre(0, 180, 340, 340, 160, 0));
}

TEST_F(VerticalListTest, ShrinkingContentScrollsBackAndRemovedRowsAreForgotten) {
    Fill(10, 40);
    Press(SCAN_END);
    Animate(100ms);
    for (size_t row = 2; row < 8; ++row) {
        rows[row]->GetNode()->RemoveFromParent();
    }
    // This upsets the child order so that ApplyItemOrder has something to restore. Rows 0, 1, 8
    // and 9 remain, and the last stands at 3 x 40 = 120 only if row 0 is first again.
    rows[0]->GetNode()->BringToFront();
    list->GetContentNode()->GetLayout()->ApplyItemOrder(*list->GetContentNode());
    Settle();
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_EQ(rows.back()->GetNode()->GetY(), 120);
    EXPECT_TRUE(ThumbSpans(0, 0));
}

TEST_F(VerticalListTest, DraggingScrollsWithinTheContent) {
    Fill(10, 40);
    Drag({50, 150}, {50, 100});
    EXPECT_EQ(Scrolled(), 50);
    // The pointer moves down 180 from a scroll of 50, which would give -130 without the stop at 0.
    Drag({50, 10}, {50, 190});
    EXPECT_EQ(Scrolled(), 0);
}

TEST_F(VerticalListTest, ShowLastLeavesTheFocusWhereItIs) {
    for (const SETUP_ACTION key : {SETUP_ACTION_SHOW_LAST, SETUP_ACTION_END, SETUP_ACTION_HOME, SETUP_ACTION_UP}) {
        EXPECT_TRUE(list->GetNode()->OnKey(key)) << "in an empty list";
    }
    Fill(10, 40);
    list->GetNode()->OnKey(SETUP_ACTION_SHOW_LAST);
    Animate(100ms);
    EXPECT_EQ(Scrolled(), 200);
    // The list's own focused child moves to the last row while the scene's focus stays on the
    // first.
    EXPECT_EQ(list->GetNode()->GetFocusedChild(), rows.back()->GetNode());
    EXPECT_EQ(Focused(), rows.front()->GetNode());
}

// Stands above a panel in the tree and records the messages that reach it.
struct MessageSink : CElement {
    using CElement::CElement;
    void OnMessage(UI_MESSAGE message) override { messages.push_back(message); }

    std::vector<UI_MESSAGE> messages;
};

class PanelTest : public ControlScene {
protected:
    static CButton* AddItem(CPanelContainer* panel, int width, int height) {
        return Add<CButton>(panel->GetContentNode(), At(0, 0, width, height));
    }
};

TEST_F(PanelTest, ItemsWrapAndThePanelGrowsWithThoseBeforeTheFirstHiddenOne) {
    auto* panel = Add<CPanelContainer>(PageRoot(), {{UI_ATTR_WIDTH, 250},
                                                    {UI_ATTR_AUTO_SIZE_HEIGHT, true},
                                                    {UI_ATTR_LAYOUT_SPACING_X, 10},
                                                    {UI_ATTR_LAYOUT_SPACING_Y, 5}});
    CButton* items[] = {AddItem(panel, 100, 40), AddItem(panel, 100, 40), AddItem(panel, 100, 40)};
    Settle();
    // Two items and a gap take 210 of the 250 pixels; a third would end at 320, so it wraps to 40
    // + 5 = 45.
    EXPECT_EQ(items[1]->GetNode()->GetPosition(), (UI_POINT{110, 0}));
    EXPECT_EQ(items[2]->GetNode()->GetPosition(), (UI_POINT{0, 45}));
    EXPECT_EQ(panel->GetNode()->GetHeight(), 85);

    items[1]->SetState(CONTROL_STATE_HIDDEN);
    Settle();
    // Layout stops at the hidden item: the one after it keeps its old place and no longer counts
    // towards the height.
    EXPECT_EQ(items[2]->GetNode()->GetPosition(), (UI_POINT{0, 45}));
    EXPECT_EQ(panel->GetNode()->GetHeight(), 40);
}

TEST_F(PanelTest, AnExemptItemIsAnObstacleAndNegativeSpacingCountsAsNone) {
    auto* panel = Add<CPanelContainer>(PageRoot(), At(0, 0, 100, 100),
                                       {{UI_ATTR_LAYOUT_SPACING_X, -20}, {UI_ATTR_LAYOUT_SPACING_Y, -20}});
    CButton* first = AddItem(panel, 30, 30);
    CButton* wide = AddItem(panel, 150, 30);
    CViewNode* obstacle = AddItem(panel, 50, 50)->GetNode();
    // Exempt before it is positioned, so that the layout leaves it at 0, 0 although it was added
    // last.
    obstacle->SetLayoutExempt(true);
    obstacle->SetPosition({0, 0});
    panel->GetContentNode()->Relayout();
    EXPECT_EQ(first->GetNode()->GetPosition(), (UI_POINT{50, 0}));
    // Wider than the panel, it fits beside nothing and drops below the obstacle, to 50.
    EXPECT_EQ(wide->GetNode()->GetPosition(), (UI_POINT{0, 50}));
}

TEST_F(PanelTest, PlacedFromTheRightTheArrowsCycleThroughTheOperableItems) {
    auto* panel =
        Add<CPanelContainer>(PageRoot(), At(0, 0, 400, 50), {{UI_ATTR_PLACEMENT_MODE, PLACEMENT_FROM_BOTTOM_RIGHT}});
    CButton* items[] = {AddItem(panel, 100, 40), AddItem(panel, 100, 40), AddItem(panel, 100, 40)};
    // The last item is rightmost: 400 - 100 - 10 = 290, and the next is 15 further left, at 175.
    // Both rest on the bottom edge, 50 - 40 = 10.
    EXPECT_EQ(items[2]->GetNode()->GetPosition(), (UI_POINT{290, 10}));
    EXPECT_EQ(items[1]->GetNode()->GetPosition(), (UI_POINT{175, 10}));

    items[1]->SetState(CONTROL_STATE_DISABLED);
    Focus(items[2]);
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), items[0]->GetNode());
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), items[2]->GetNode());

    items[0]->SetState(CONTROL_STATE_DISABLED);
    items[2]->SetState(CONTROL_STATE_DISABLED);
    Press(SCAN_RIGHT);
    // With no operable item left, the focus stays put, even on a disabled one.
    EXPECT_EQ(Focused(), items[2]->GetNode());
}

TEST_F(PanelTest, Keeps0x9001FromItsAncestorsAndPassesOtherMessagesUp) {
    MessageSink* sink = CreateElement<MessageSink>(PageRoot());
    auto* panel = Add<CPanelContainer>(CViewNode::Create(sink->GetNode()), At(0, 0, 300, 40));
    panel->OnMessage(UI_MSG_IGNORED_BY_PANELS);
    panel->OnMessage(UI_MSG_UP);
    EXPECT_THAT(sink->messages, ElementsAre(UI_MSG_UP));
}

TEST_F(PanelTest, LightsUpForThePointerAndTheFocusAndTellsItsOwner) {
    constexpr UINT32 kFocused = 0xFF102030;
    constexpr UINT32 kHovered = 0xFF405060;
    auto* panel = Add<CPanelContainer>(PageRoot(), At(0, 0, 300, 40),
                                       {{UI_ATTR_BACKGROUND_FOCUSED, kFocused}, {UI_ATTR_BACKGROUND_HOVER, kHovered}});
    owner.Adopt(panel);
    CButton* item = AddItem(panel, 100, 40);
    auto* outside = Add<CButton>(PageRoot(), At(0, 100, 50, 50));

    MoveTo(50, 20);
    // Pixel 290, 20 lies right of the 100 pixel wide item, so it shows the panel's own background.
    EXPECT_EQ(Pixel(290, 20), kHovered);
    Focus(item);
    MoveTo(600, 600);
    EXPECT_EQ(Pixel(290, 20), kFocused);
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_ITEM_FOCUSED).IsEmpty());
    Focus(outside);
    EXPECT_EQ(Pixel(290, 20), 0xFF000000);
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_ITEM_FOCUSED).IsInteger(CPanelContainer::kItemLostFocus));

    // Only the items light it: not the room beside them, and not a pointer that stays while the focus goes.
    MoveTo(250, 20);
    EXPECT_EQ(Pixel(290, 20), 0xFF000000);
    Focus(item);
    MoveTo(50, 20);
    Focus(outside);
    EXPECT_EQ(Pixel(290, 20), 0xFF000000);
}

}  // namespace
