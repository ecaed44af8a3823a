#include "ui/render/compositor.h"

#include <gmock/gmock.h>

#include <random>

#include "tests/support/scene.h"
#include "ui/render/screen_buffer.h"
#include "ui/root_element.h"
#include "ui/text/text_element.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Area = FakeDisplay::Area;

constexpr UI_RECT kScreen{0, 0, 1024, 768};
constexpr UINT32 kBlack = 0xFF000000;
constexpr UINT32 kRed = 0xFFFF0000;
constexpr UINT32 kBlue = 0xFF0000FF;
constexpr UINT32 kWhite = 0xFFFFFFFF;

class CompositorTest : public SceneTest {
protected:
    static CViewNode* Box(CViewNode* parent, const UI_RECT& place, UINT32 color) {
        CViewNode* node = CViewNode::Create(parent);
        node->SetPosition({place.Left, place.Top});
        node->SetSize(place.Width(), place.Height());
        node->SetBackgroundColor(color);
        return node;
    }

    std::vector<Area> TakeBlits() {
        Settle();
        return std::exchange(machine.display.blits, {});
    }
};

TEST(DirtyRegion, MergesIntoTheFirstOverlapAndKeepsTheEmptiedPlaces) {
    CDirtyRegion region;
    const auto rects = [&] { return std::vector(region.GetRects().begin(), region.GetRects().end()); };
    region.Add({0, 0, 10, 10}, kScreen);
    region.Add({10, 0, 20, 10}, kScreen);
    region.Add({-50, -50, -1, -1}, kScreen);
    EXPECT_EQ(rects().size(), 2u) << "touching is no overlap";

    // The first overlapped entry grows and takes in every later one that it then overlaps.
    region.Add({0, 12, 4, 30}, kScreen);
    region.Add({5, -5, 25, 15}, kScreen);
    EXPECT_THAT(rects(), ElementsAre(UI_RECT{0, 0, 25, 30}, UI_RECT{}, UI_RECT{}));

    CDirtyRegion bridged;
    bridged.Add({0, 0, 10, 10}, kScreen);
    bridged.Add({20, 0, 30, 10}, kScreen);
    bridged.Add({5, 0, 25, 10}, kScreen);
    EXPECT_THAT(std::vector(bridged.GetRects().begin(), bridged.GetRects().end()),
                ElementsAre(UI_RECT{0, 0, 30, 10}, UI_RECT{}));
}

// Emptied places count: after 20 merges, 20 more separate rectangles make the whole screen.
TEST(DirtyRegion, EmptiedPlacesCountTowardsTheLimit) {
    CDirtyRegion region;
    for (int i = 0; i < 20; ++i) {
        region.Add(UI_RECT::FromSize(i * 20, 0, 10, 10), kScreen);
    }
    region.Add({0, 0, 400, 10}, kScreen);
    EXPECT_EQ(region.GetRects().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        region.Add(UI_RECT::FromSize(i * 20, 100, 10, 10), kScreen);
    }
    EXPECT_EQ(region.GetRects().size(), 40u);
    region.Add({0, 200, 10, 210}, kScreen);
    EXPECT_THAT(std::vector(region.GetRects().begin(), region.GetRects().end()), ElementsAre(kScreen));
}

TEST_F(CompositorTest, AnIdleSceneIsLeftAloneAndTheCursorCostsTwoSquares) {
    EXPECT_EQ(CRootElement::GetInstance().GetCursorNode()->GetBounds(), UI_RECT::FromSize(512, 384, 32, 32));
    EXPECT_THAT(TakeBlits(), ElementsAre(Area{0, 0, 1024, 768}));
    EXPECT_LT(CountPixels(kBlack, {512, 384, 544, 416}), 32u * 32);
    RunFor(300ms);
    EXPECT_THAT(TakeBlits(), IsEmpty());

    MoveTo(100, 100);
    EXPECT_THAT(TakeBlits(), UnorderedElementsAre(Area{512, 384, 32, 32}, Area{100, 100, 32, 32}));
    EXPECT_EQ(CountPixels(kBlack, {512, 384, 544, 416}), 32u * 32);
}

TEST_F(CompositorTest, TheFortyFirstChangeRepaintsTheScreen) {
    std::vector<CViewNode*> boxes;
    for (int i = 0; i < 41; ++i) {
        boxes.push_back(Box(PageRoot(), UI_RECT::FromSize(i * 20, 0, 10, 10), kRed));
    }
    TakeBlits();
    for (CViewNode* box : std::span(boxes).first(40)) {
        box->SetBackgroundColor(kBlue);
    }
    EXPECT_EQ(TakeBlits().size(), 40u);
    for (CViewNode* box : boxes) {
        box->SetBackgroundColor(kWhite);
    }
    EXPECT_THAT(TakeBlits(), ElementsAre(Area{0, 0, 1024, 768}));
}

TEST_F(CompositorTest, HidingRemovingOrRestackingRepaintsWhatLayBeneath) {
    Box(PageRoot(), {100, 100, 300, 300}, kRed);
    CViewNode* top = Box(PageRoot(), {150, 150, 250, 250}, kBlue);
    EXPECT_EQ(Pixel(200, 200), kBlue);
    TakeBlits();
    top->SetVisible(false);
    EXPECT_THAT(TakeBlits(), ElementsAre(Area{150, 150, 100, 100}));
    EXPECT_EQ(Pixel(200, 200), kRed);

    top->SetVisible(true);
    top->SendToBack();
    EXPECT_EQ(Pixel(200, 200), kRed);
    top->BringToFront();
    EXPECT_EQ(Pixel(200, 200), kBlue);
    top->RemoveFromParent();
    EXPECT_EQ(Pixel(200, 200), kRed);
}

TEST_F(CompositorTest, AlphaMultipliesDownTheTree) {
    CViewNode* parent = Box(PageRoot(), {0, 0, 100, 100}, 0);
    parent->SetAlpha(128);
    Box(parent, {0, 0, 10, 10}, kWhite)->SetAlpha(128);
    EXPECT_EQ(Pixel(5, 5), 0xFF404040);

    // Rounded down once for each ancestor from the parent up: 254 x 254 / 255 = 253, then 253 x 2 / 255 = 1.
    CViewNode* faint = Box(PageRoot(), {200, 0, 300, 100}, 0);
    faint->SetAlpha(2);
    CViewNode* middle = Box(faint, {0, 0, 100, 100}, 0);
    middle->SetAlpha(254);
    CViewNode* leaf = Box(middle, {0, 0, 10, 10}, kWhite);
    leaf->SetAlpha(254);
    EXPECT_EQ(leaf->GetEffectiveAlpha(), 1);
    EXPECT_EQ(leaf->GetEffectiveAlpha(faint), 253);
    EXPECT_EQ(Pixel(205, 5), 0xFF010101);
}

TEST_F(CompositorTest, AnOpaqueNodeCoversWhatLiesUnderItAndPixelsCanBeWrittenDirectly) {
    Box(PageRoot(), {0, 0, 100, 100}, kRed);
    CViewNode* cover = Box(PageRoot(), {0, 0, 50, 50}, 0);
    cover->SetOpaque(true);
    cover->MarkDirty();
    EXPECT_EQ(Pixel(10, 10), kBlack) << "what it leaves transparent shows black";
    EXPECT_EQ(Pixel(60, 60), kRed);

    CViewNode* written = Box(PageRoot(), {200, 0, 210, 10}, 0);
    written->SetKeepContents(true);
    const std::span<UINT32> pixels = written->GetPixels();
    ASSERT_EQ(pixels.size(), 100u);
    std::ranges::fill(pixels, kBlue);
    written->MarkDirty();
    EXPECT_EQ(Pixel(205, 5), kBlue);
}

// Painted over the whole screen, where no node covers all: every fill is painted in turn.
TEST_F(CompositorTest, AColourOverTheSameColourIsLeftOutOnlyWhereNothingElseLiesBetween) {
    CViewNode* group = Box(PageRoot(), {0, 0, 100, 100}, kRed);
    Box(group, {0, 0, 100, 100}, kRed);
    Box(group, {10, 10, 30, 30}, kBlue);
    Box(group, {0, 0, 50, 50}, kRed);

    CViewNode* written = Box(group, {60, 60, 70, 70}, 0);
    written->SetKeepContents(true);
    std::ranges::fill(written->GetPixels(), kBlue);
    written->MarkDirty();
    Box(group, {50, 50, 100, 100}, kRed);

    // What a clip kept of the first fill is all that the second may count on.
    CViewNode* clip = Box(PageRoot(), {200, 0, 220, 20}, 0);
    clip->SetClipChildren(true);
    Box(clip, {0, 0, 100, 100}, kRed);
    Box(PageRoot(), {200, 0, 300, 100}, kRed);

    Box(PageRoot(), {400, 0, 500, 100}, kBlue);
    Box(PageRoot(), {400, 0, 500, 100}, kRed)->SetAlpha(128);
    Box(PageRoot(), {400, 0, 500, 100}, kRed);

    CCompositor::GetInstance().InvalidateScreen();
    EXPECT_EQ(Pixel(20, 20), kRed) << "over a box of another colour";
    EXPECT_EQ(Pixel(65, 65), kRed) << "over pixels of a picture";
    EXPECT_EQ(Pixel(250, 50), kRed) << "beyond the first fill's clip";
    EXPECT_EQ(Pixel(450, 50), kRed) << "over a faded fill of its colour";
}

TEST_F(CompositorTest, RotationTurnsAboutThePivot) {
    CViewNode* bar = Box(PageRoot(), {100, 100, 200, 120}, kRed);
    bar->SetPivotX(50);
    bar->SetPivotY(10);
    EXPECT_EQ(Pixel(105, 110), kRed);
    bar->SetRotation(90);
    EXPECT_EQ(Pixel(105, 110), kBlack);
    EXPECT_EQ(Pixel(150, 65), kRed);
}

// A dirty rectangle across a turned node gets the part of the picture that turns into it. The part that lay there
// before turning would leave this rectangle, outside the unturned bounds, empty.
TEST_F(CompositorTest, ATurnedNodeIsRepaintedWhereItsPictureLands) {
    CViewNode* bar = Box(PageRoot(), {100, 100, 300, 120}, kRed);
    bar->SetPivotX(100);
    bar->SetPivotY(10);
    bar->SetRotation(90);
    CViewNode* spot = Box(PageRoot(), {195, 30, 205, 40}, kBlue);
    EXPECT_EQ(Pixel(200, 35), kBlue);
    spot->RemoveFromParent();
    EXPECT_EQ(Pixel(200, 35), kRed);
}

TEST_F(CompositorTest, PixelsAreHeldOnlyForDrawnAndVisibleNodes) {
    CViewNode* plain = Box(PageRoot(), {0, 0, 500, 500}, kRed);
    CTextElement* label = CreateElement<CTextElement>(plain);
    CViewNode* node = label->GetNode();
    node->SetSize(50, 20);
    node->SetColor(kWhite);
    label->SetText(u"Text");
    Settle();
    EXPECT_FALSE(plain->GetCanvas()->HasPixels());
    EXPECT_TRUE(node->GetCanvas()->HasPixels());

    node->SetX(-51);
    node->MarkDirty();
    Settle();
    EXPECT_EQ(node->GetCanvas(), nullptr);
    node->SetX(0);
    EXPECT_LT(CountPixels(kRed, node->GetBounds()), 50u * 20);
    plain->SetVisible(false);
    Settle();
    EXPECT_EQ(node->GetCanvas(), nullptr);
}

TEST_F(CompositorTest, BlurColourMatrixAndKeptContents) {
    Box(PageRoot(), {0, 0, 100, 768}, kWhite);
    CViewNode* dialog = Box(PageRoot(), {300, 0, 400, 100}, kRed);
    dialog->SetBlurBehind(true);
    EXPECT_EQ(Pixel(100, 300), 0xFF797979);  // Ten of the box's 21 pixels are white.
    EXPECT_EQ(Pixel(300, 50), kRed);
    dialog->SetColorMatrix(UI_COLOR_MATRIX{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Pixel(300, 50), kBlue);
    dialog->RemoveFromParent();
    EXPECT_EQ(Pixel(100, 300), kBlack);

    CViewNode* trail = Box(PageRoot(), {300, 0, 400, 100}, kRed);
    trail->SetKeepContents(true);
    Settle();
    trail->SetBackgroundColor(0);
    EXPECT_EQ(Pixel(300, 50), kRed);
}

TEST_F(CompositorTest, ASavedScreenComesBack) {
    Box(PageRoot(), {0, 0, 10, 10}, kRed);
    Settle();
    CScreenBuffer::GetInstance().Capture();
    machine.display.SetModes({{1024, 768}}, 0);
    ASSERT_NE(Pixel(5, 5), kRed);
    CScreenBuffer::GetInstance().Restore();
    EXPECT_EQ(Pixel(5, 5), kRed);
}

// A move inside a part of the screen that is already marked still makes a cached ancestor draw its picture again.
TEST_F(CompositorTest, AMoveBeneathACachedPictureRenewsItInAMarkedFrame) {
    CViewNode* cached = Box(PageRoot(), {0, 0, 100, 100}, kBlue);
    cached->SetCacheAsBitmap(true);
    CViewNode* box = Box(cached, {10, 10, 20, 20}, kRed);
    Settle();
    ASSERT_EQ(Pixel(15, 15), kRed);

    CCompositor::GetInstance().InvalidateScreen();
    box->SetPosition({50, 50});
    Settle();
    EXPECT_EQ(Pixel(15, 15), kBlue);
    EXPECT_EQ(Pixel(55, 55), kRed);
}

// Whatever happens to the tree, repainting the dirty rectangles gives the picture that a full repaint gives: after
// each change, and after several changes in one frame, which find parts of the screen already marked.
class PartialRepaintTest : public CompositorTest, public testing::WithParamInterface<int> {};

TEST_P(PartialRepaintTest, MatchesAFullOne) {
    const int changes_a_frame = GetParam();
    machine.display.SetModes({{240, 240}}, 0);
    OpenScene();
    std::mt19937 random(7);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    const auto color = [&] { return static_cast<UINT32>(random()) | (pick(2) ? kBlack : 0); };
    std::vector<NodeWatch> nodes;
    for (int step = 0; step < 1500; ++step) {
        std::erase(nodes, nullptr);
        CViewNode* node = nodes.empty() ? nullptr : nodes[pick(nodes.size())].Get();
        switch (node ? pick(13) : 0) {
        case 0:
        case 1:
            nodes.emplace_back(Box(node && pick(3) ? node : PageRoot(),
                                   UI_RECT::FromSize(pick(120) - 20, pick(120) - 20, pick(120), pick(120)), color()));
            break;
        case 2:
            node->SetPosition({pick(300) - 100, pick(300) - 100});
            break;
        case 3:
            node->SetSize(pick(150), pick(150));
            break;
        case 4:
            node->SetVisible(pick(4) != 0);
            break;
        case 5:
            pick(2) ? node->BringToFront() : node->SendToBack();
            break;
        case 6:
            node->SetClipChildren(pick(2));
            break;
        case 7:
            node->SetAlpha(pick(2) ? 255 : pick(256));
            break;
        case 8:
            node->SetBackgroundColor(pick(4) ? color() : 0);
            break;
        case 9:
            node->SetCacheAsBitmap(pick(4) == 0);
            break;
        case 10: {
            CTextElement* text = CreateElement<CTextElement>(node);
            text->GetNode()->SetSize(90, 40);
            text->GetNode()->SetColor(kWhite);
            text->SetText(u"Ågj wy");
            nodes.emplace_back(text->GetNode());
            break;
        }
        case 11:
            node->SetColor(color());
            break;
        default:
            if (pick(3) == 0) {
                node->RemoveFromParent();
            }
        }
        if ((step + 1) % changes_a_frame != 0) {
            continue;
        }
        Settle();
        const std::vector<UINT32> partial = machine.display.pixels();
        CCompositor::GetInstance().InvalidateScreen();
        Settle();
        // Skia's wide and narrow blending loops round differently.
        const auto alike = [](UINT32 a, UINT32 b) {
            return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
                return std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) <= 4;
            });
        };
        ASSERT_TRUE(partial == machine.display.pixels() || std::ranges::equal(partial, machine.display.pixels(), alike))
            << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(ChangesAFrame, PartialRepaintTest, testing::Values(1, 4));

}  // namespace
