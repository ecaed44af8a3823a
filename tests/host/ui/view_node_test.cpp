#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "tests/support/scene.h"

namespace {

using testing::ElementsAre;

class ViewNodeTest : public SceneTest {
protected:
    static CViewNode* Box(CViewNode* parent, int x, int y, int width, int height) {
        CViewNode* node = CViewNode::Create(parent);
        node->SetPosition({x, y});
        node->SetSize(width, height);
        return node;
    }
};

TEST_F(ViewNodeTest, ChildrenFollowTheirParentAndItsAlignment) {
    CViewNode* parent = Box(PageRoot(), 10, 20, 100, 100);
    CViewNode* child = Box(parent, 5, 5, 31, 10);
    EXPECT_EQ(child->GetBounds(), UI_RECT::FromSize(15, 25, 31, 10));
    parent->SetPosition({0, 0});
    EXPECT_EQ(child->GetBounds(), UI_RECT::FromSize(5, 5, 31, 10));

    child->SetHorizontalAlignment(UI_ALIGN_CENTER);
    EXPECT_EQ(child->GetX(), 34);
    child->SetMarginX(10);
    child->SetHorizontalAlignment(UI_ALIGN_END);
    EXPECT_EQ(child->GetX(), 59);
    parent->SetWidth(200);
    EXPECT_EQ(child->GetX(), 159);
}

// A resize far above still puts back every aligned node that was moved away or whose margin changed since.
TEST_F(ViewNodeTest, AResizeAlignsTheNodesBelowItThatStandAway) {
    CViewNode* outer = Box(PageRoot(), 0, 0, 300, 300);
    CViewNode* parent = Box(outer, 0, 0, 100, 100);
    CViewNode* child = Box(parent, 0, 0, 20, 10);
    CViewNode* sibling = Box(parent, 7, 9, 20, 10);
    child->SetHorizontalAlignment(UI_ALIGN_END);
    child->SetVerticalAlignment(UI_ALIGN_CENTER);
    EXPECT_EQ(child->GetPosition(), (UI_POINT{80, 45}));

    child->SetPosition({3, 4});
    outer->SetWidth(310);
    EXPECT_EQ(child->GetPosition(), (UI_POINT{80, 45}));
    child->SetMarginX(5);
    outer->SetHeight(320);
    EXPECT_EQ(child->GetX(), 75);
    child->SetWidth(30);
    EXPECT_EQ(child->GetX(), 65);
    parent->SetSize(50, 40);
    EXPECT_EQ(child->GetPosition(), (UI_POINT{15, 15}));
    EXPECT_EQ(sibling->GetPosition(), (UI_POINT{7, 9})) << "a node without alignment stays where it was put";
}

// Whatever happened in the tree before, a resize leaves every aligned node below it where its alignment puts it.
TEST_F(ViewNodeTest, AnyMixOfChangesLeavesTheNodesBelowAResizeAligned) {
    UINT32 seed = 12345;
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245 + 12345;
        return static_cast<int>((seed >> 16) % static_cast<UINT32>(bound));
    };
    std::vector<CViewNode*> nodes{Box(PageRoot(), 0, 0, 400, 400)};
    for (int i = 1; i < 40; ++i) {
        nodes.push_back(Box(nodes[next(i)], next(50), next(50), 10 + next(200), 10 + next(200)));
    }
    // The test notes the alignments that it gives, which the nodes do not tell.
    std::map<const CViewNode*, std::pair<UI_ALIGNMENT, UI_ALIGNMENT>> alignments;
    // Told by the gaps that a node leaves before and after itself in its parent's room, not by the layout's sums.
    const auto stands_aligned = [](UI_ALIGNMENT alignment, int room, int length, int margin, int at) {
        const int before = at;
        const int after = room - at - length;
        if (alignment == UI_ALIGN_START) {
            return before == margin;
        }
        if (alignment == UI_ALIGN_END) {
            return after == margin;
        }
        // Centred, an odd pixel goes after the node.
        return alignment != UI_ALIGN_CENTER || after - before == (room - length) % 2;
    };
    const auto misaligned_below = [&](CViewNode* top) {
        std::vector<int> misaligned;
        for (size_t i = 1; i < nodes.size(); ++i) {
            const CViewNode& node = *nodes[i];
            if (&node != top && !node.IsDescendantOf(top)) {
                continue;
            }
            const CViewNode& parent = *node.GetParent();
            const auto [horizontal, vertical] =
                alignments.contains(&node) ? alignments[&node] : std::pair(UI_ALIGN_NONE, UI_ALIGN_NONE);
            if (!stands_aligned(horizontal, parent.GetWidth(), node.GetWidth(), node.GetMarginX(), node.GetX()) ||
                !stands_aligned(vertical, parent.GetHeight(), node.GetHeight(), node.GetMarginY(), node.GetY())) {
                misaligned.push_back(static_cast<int>(i));
            }
        }
        return misaligned;
    };
    constexpr UI_ALIGNMENT kAlignments[] = {UI_ALIGN_START, UI_ALIGN_CENTER, UI_ALIGN_END, UI_ALIGN_NONE};
    for (int step = 0; step < 3000; ++step) {
        CViewNode* node = nodes[1 + next(static_cast<int>(nodes.size()) - 1)];
        switch (next(8)) {
        case 0:
            node->SetPosition({next(100), next(100)});
            break;
        case 1:
            node->SetMarginX(next(20));
            break;
        case 2:
            node->SetMarginY(next(20));
            break;
        case 3:
            alignments.try_emplace(node, UI_ALIGN_NONE, UI_ALIGN_NONE).first->second.first = kAlignments[next(4)];
            node->SetHorizontalAlignment(alignments[node].first);
            ASSERT_THAT(misaligned_below(node), ElementsAre()) << "step " << step;
            break;
        case 4:
            alignments.try_emplace(node, UI_ALIGN_NONE, UI_ALIGN_NONE).first->second.second = kAlignments[next(4)];
            node->SetVerticalAlignment(alignments[node].second);
            ASSERT_THAT(misaligned_below(node), ElementsAre()) << "step " << step;
            break;
        case 5:
            node->BringToFront();
            break;
        case 6:
            nodes.push_back(Box(node, next(50), next(50), 10 + next(100), 10 + next(100)));
            break;
        default:
            (next(2) != 0 ? node : nodes[next(static_cast<int>(nodes.size()))])
                ->SetSize(10 + next(300), 10 + next(300));
            break;
        }
        if (step % 7 == 0) {
            CViewNode* top = nodes[next(static_cast<int>(nodes.size()))];
            top->SetWidth(top->GetWidth() + (next(2) != 0 ? 1 : -1));
            ASSERT_THAT(misaligned_below(top), ElementsAre()) << "step " << step;
        }
    }
}

TEST_F(ViewNodeTest, AutoWidthCountsVisibleChildren) {
    CViewNode* parent = Box(PageRoot(), 0, 0, 0, 7);
    parent->SetAutoWidth(true);
    CViewNode* hidden = CViewNode::Create(parent);
    hidden->SetVisible(false);
    hidden->SetWidth(500);
    Box(parent, 10, 0, 20, 50);
    Box(parent, 40, 0, 5, 50);
    EXPECT_EQ(parent->GetBounds(), (UI_RECT{0, 0, 45, 7}));

    parent->SetAutoWidthExtra1(3);
    parent->SetAutoWidthExtra2(4);
    Box(parent, 50, 0, 10, 50);
    EXPECT_EQ(parent->GetWidth(), 67) << "the extras are added to the children's extent";
}

TEST_F(ViewNodeTest, ChildrenTakeTheOriginThatTheirParentHandsOn) {
    CViewNode* origin = Box(PageRoot(), 100, 200, 10, 10);
    CViewNode* parent = Box(PageRoot(), 10, 20, 300, 300);
    parent->SetChildOrigin(origin);
    CViewNode* child = Box(parent, 5, 5, 10, 10);
    EXPECT_EQ(child->GetOriginNode(), origin);
    EXPECT_EQ(child->GetBounds(), UI_RECT::FromSize(105, 205, 10, 10));
    CViewNode* grandchild = Box(child, 1, 1, 2, 2);
    EXPECT_EQ(grandchild->GetOriginNode(), child);
    EXPECT_EQ(grandchild->GetBounds(), UI_RECT::FromSize(106, 206, 2, 2));

    child->SetOriginNode(parent);
    EXPECT_EQ(child->GetBounds(), UI_RECT::FromSize(15, 25, 10, 10));
    EXPECT_EQ(grandchild->GetBounds(), UI_RECT::FromSize(16, 26, 2, 2));
    parent->SetPosition({0, 0});
    EXPECT_EQ(grandchild->GetBounds(), UI_RECT::FromSize(6, 6, 2, 2));
}

TEST_F(ViewNodeTest, IsConstrainedToItsClippingAncestor) {
    CViewNode* clip = Box(PageRoot(), 100, 100, 200, 200);
    clip->SetClipChildren(true);
    CViewNode* node = Box(Box(clip, 0, 0, 1, 1), 170, -5, 50, 50);
    node->ConstrainToClipAncestor();
    EXPECT_EQ(node->GetPosition(), (UI_POINT{150, 0}));
    node->SetConstrainOnResize(true);
    node->SetWidth(300);
    EXPECT_EQ(node->GetX(), 0);
}

TEST_F(ViewNodeTest, HitTestFindsTheTopmostInteractiveNodeWithinClips) {
    CViewNode* parent = Box(PageRoot(), 0, 0, 100, 100);
    CViewNode* lower = Box(parent, 50, 50, 100, 100);
    CViewNode* upper = Box(parent, 50, 50, 20, 20);
    CViewNode* label = Box(parent, 50, 50, 10, 10);
    lower->SetInteractive(true);
    upper->SetInteractive(true);
    EXPECT_EQ(PageRoot()->HitTest(55, 55, true), upper);
    EXPECT_EQ(PageRoot()->HitTest(55, 55, false), label);
    EXPECT_EQ(PageRoot()->HitTest(70, 55, true), lower);
    EXPECT_EQ(PageRoot()->HitTest(120, 120, true), lower);
    parent->SetClipChildren(true);
    EXPECT_EQ(PageRoot()->HitTest(120, 120, true), PageRoot());
}

TEST_F(ViewNodeTest, ListenersAreDeferredAndRunNewestFirstByMask) {
    CViewNode* node = Box(PageRoot(), 0, 0, 10, 10);
    std::vector<UINT32> ran;
    for (const UINT32 mask : {1, 2, 4, 16}) {
        node->AddListener(mask, [&, mask] { ran.push_back(mask); });
    }
    node->BringToFront();
    node->BringToFront();
    EXPECT_TRUE(ran.empty());
    Settle();
    EXPECT_THAT(ran, ElementsAre(16, 1));

    ran.clear();
    node->AddListener(UI_EVENT_HEIGHT, [&] { node->Relayout(); });
    node->SetHeight(10);
    Settle();
    EXPECT_THAT(ran, ElementsAre(16, 2));
}

TEST_F(ViewNodeTest, AListenerMayRemoveItsOwnNode) {
    CViewNode* node = Box(PageRoot(), 0, 0, 10, 10);
    const NodeWatch watch = node;
    int older_ran = 0;
    node->AddListener(UI_EVENT_X, [&] { ++older_ran; });
    node->AddListener(UI_EVENT_X, [&] { node->RemoveFromParent(); });
    node->SetX(1);
    Settle();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(older_ran, 0);
}

TEST_F(ViewNodeTest, ItemOrderUndoesRaisingAndForgetsRemovedChildren) {
    struct NoLayout : CLayout {
        void Layout(CViewNode&) override {}
    };
    CViewNode* parent = Box(PageRoot(), 0, 0, 10, 10);
    CViewNode* title = CViewNode::Create(parent);
    CLayout* layout = parent->SetLayout<NoLayout>();
    CViewNode* items[3];
    for (CViewNode*& item : items) {
        item = CreateElement<CElement>(parent)->GetNode();
    }
    items[0]->BringToFront();
    items[1]->RemoveFromParent();
    layout->ApplyItemOrder(*parent);

    std::vector<CViewNode*> order;
    for (CViewNode* child : parent->Children()) {
        order.push_back(child);
    }
    EXPECT_THAT(order, ElementsAre(title, items[0], items[2]));
    EXPECT_EQ(parent->GetLastChild()->GetPreviousSibling(), items[0]);
}

}  // namespace
