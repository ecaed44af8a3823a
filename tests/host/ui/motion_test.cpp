// Timers, animators and the pointer trackers.

#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/clock.h"
#include "ui/input/input_manager.h"
#include "ui/timer.h"

namespace {

using testing::DoubleEq;
using testing::ElementsAre;

class MotionTest : public SceneTest {
protected:
    static constexpr double kEnd = -1;

    CAnimator MakeAnimator(CViewNode* node = PageRoot()) {
        return {node, 100, EaseLinear, [this](double p) { steps.push_back(p); }, [this] { steps.push_back(kEnd); }};
    }

    // Five moves of 40 pixels down, `apart` each, from (100, 100) with the sheet at the top.
    void Flick(CControl& sheet, int moves, std::chrono::microseconds apart = 10ms) {
        CKineticScroller& scroller = sheet.GetKineticScroller();
        sheet.GetNode()->SetY(0);
        MoveTo(100, 100);
        scroller.Begin();
        for (int move = 1; move <= moves; ++move) {
            Stall(apart);
            scroller.OnPointerMove({100, 100 + 40 * move});
        }
        // The release is reported without a further move.
        scroller.SetTarget(nullptr);
        MoveTo(100, 100 + 40 * moves);
        scroller.SetTarget(sheet.GetNode());
        scroller.End();
    }

    std::vector<double> steps;
};

struct Ticker : CElement {
    using CElement::CElement;
    void OnTimer() override { ++ticks; }

    int ticks = 0;
};

TEST_F(MotionTest, TheClockSurvivesLargeCounts) {
    EXPECT_EQ(TscToMilliseconds(GetTscFrequency() * 1'000'000'000), 1'000'000'000'000u);
    EXPECT_EQ(TscToNanoseconds(GetTscFrequency() * 3 / 2), 1'500'000'000u);
}

TEST_F(MotionTest, TimersFireByTheirPeriodAndPeriodZeroNeverFires) {
    Ticker* fast = CreateElement<Ticker>(PageRoot());
    Ticker* slow = CreateElement<Ticker>(PageRoot());
    Ticker* never = CreateElement<Ticker>(PageRoot());
    CTimer fast_timer;
    CTimer slow_timer;
    CTimer never_timer;
    fast_timer.Start(fast->GetNode(), 1);
    slow_timer.Start(slow->GetNode(), 3);
    never_timer.Start(never->GetNode(), 0);
    for (int i = 0; i < 7; ++i) {
        CTimerManager::GetInstance().Tick();
    }
    EXPECT_EQ(fast->ticks, 7);
    EXPECT_EQ(slow->ticks, 2);
    fast_timer.Stop();
    slow_timer.Stop();
    RunFor(1s);
    EXPECT_EQ(fast->ticks + slow->ticks + never->ticks, 9);
}

// The timers' own tick is one of these, so a slow pass yields several ticks in a row.
TEST_F(MotionTest, PeriodicTimersCatchUpOnMissedIntervals) {
    CInputManager& input = CInputManager::GetInstance();
    int calls = 0;
    const int slot = input.AddPeriodicTimer([&] { ++calls; }, 100);
    ASSERT_GE(slot, 0);
    Stall(350ms);
    input.RunPeriodicTimers();
    EXPECT_EQ(calls, 3);
    Stall(50ms);
    input.RunPeriodicTimers();
    EXPECT_EQ(calls, 4);
    input.RemovePeriodicTimer(slot);
    Stall(100ms);
    input.RunPeriodicTimers();
    EXPECT_EQ(calls, 4);
}

TEST_F(MotionTest, FullTablesRefuseTheirNextEntry) {
    CInputManager& input = CInputManager::GetInstance();
    int periodic = 0;
    while (input.AddPeriodicTimer([] {}, 100) >= 0) {
        ++periodic;
    }
    EXPECT_EQ(periodic, 19);  // The timers' own tick holds one of the twenty.
    int frames = 0;
    int called = 0;
    while (input.AddFrameCallback([&](UINT32, UINT32 argument) { called += argument; }, UI_FRAME_COMPOSITE, 1) !=
           kNoFrameCallback) {
        ++frames;
    }
    EXPECT_EQ(frames, 8);  // The compositor and the animations hold two of the ten.
    input.RunFrameCallbacks(UI_FRAME_COMPOSITE);
    EXPECT_EQ(called, 8);
}

TEST_F(MotionTest, ATimerBeyondTheTableNeverFiresUntilAPlaceIsFree) {
    Ticker* ticker = CreateElement<Ticker>(PageRoot());
    std::vector<std::unique_ptr<CTimer>> timers;
    for (size_t i = 0; i < kMaxTimers; ++i) {
        timers.push_back(std::make_unique<CTimer>());
        ASSERT_TRUE(timers.back()->Start(ticker->GetNode(), 0));
    }
    CTimer extra;
    EXPECT_FALSE(extra.Start(ticker->GetNode(), 1));
    EXPECT_FALSE(extra.IsActive());
    RunFor(300ms);
    EXPECT_EQ(ticker->ticks, 0);

    timers.pop_back();
    EXPECT_TRUE(extra.Start(ticker->GetNode(), 1));
    RunFor(300ms);
    EXPECT_GE(ticker->ticks, 2);
}

// Every animation keeps its place while it lives, also when it has ended.
TEST_F(MotionTest, AnAnimationBeyondTheTableNeverAdvances) {
    std::vector<std::unique_ptr<CAnimator>> animators;
    for (size_t i = 0; i < kMaxAnimations; ++i) {
        animators.push_back(std::make_unique<CAnimator>(PageRoot(), 0, EaseLinear, nullptr));
        animators.back()->Start();
    }
    Animate(10ms);
    EXPECT_FALSE(CAnimationManager::GetInstance().IsAnimating());
    CAnimator extra = MakeAnimator();
    extra.Start();
    Animate(150ms);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(CAnimationManager::GetInstance().IsAnimating());

    animators.pop_back();
    CAnimator late = MakeAnimator();
    late.Start();
    Animate(150ms);
    EXPECT_THAT(steps, ElementsAre(1, kEnd));
}

TEST_F(MotionTest, AnAnimationReportsProgressThenItsEnd) {
    CAnimator animator = MakeAnimator();
    animator.Start();
    for (const auto pause : {0ms, 40ms, 90ms, 50ms}) {
        Animate(pause);
    }
    EXPECT_THAT(steps, ElementsAre(0, DoubleEq(0.4), 1, kEnd));
    EXPECT_FALSE(CAnimationManager::GetInstance().IsAnimating());
}

// What follows a run is settled before the end handler, so that a handler that starts the animation again is obeyed.
TEST_F(MotionTest, AnEndHandlerMayStartItsAnimationAgain) {
    CAnimator* self = nullptr;
    int ends = 0;
    CAnimator animator(PageRoot(), 100, EaseLinear, {}, [&] {
        if (++ends == 1) {
            self->Start();
        }
    });
    self = &animator;
    animator.Start();
    Animate(150ms);
    EXPECT_TRUE(animator.IsRunning());
    Animate(150ms);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(animator.IsRunning());
}

TEST_F(MotionTest, AMarkerIsHeardOnceWhenTheRunReachesIt) {
    CAnimator animator = MakeAnimator();
    std::vector<size_t> heard;
    animator.SetMarker(1, 30);
    animator.SetMarker(4, 60);
    animator.SetMarkerHandler([&](size_t index) { heard.push_back(index); });
    animator.Start();
    Animate(10ms);
    EXPECT_TRUE(heard.empty());
    Animate(25ms);
    Animate(10ms);
    EXPECT_THAT(heard, ElementsAre(1));
    Animate(100ms);
    animator.Start();
    Animate(100ms);
    EXPECT_THAT(heard, ElementsAre(1, 4));
}

TEST_F(MotionTest, AnAnimationTurnsRoundPausesAndEndsWithItsNode) {
    CViewNode* node = CViewNode::Create(PageRoot());
    CAnimator animator = MakeAnimator(node);
    animator.SetAutoReverse(true);
    animator.Start();
    Animate(100ms);
    Animate(25ms);
    animator.Stop();
    Animate(500ms);
    animator.Resume();
    Animate(25ms);
    node->RemoveFromParent();
    Animate(25ms);
    EXPECT_THAT(steps, ElementsAre(1, kEnd, 0.75, 0.5));
    EXPECT_FALSE(animator.IsRunning());
}

// An element that animates itself, as page containers do.
struct Fader : CElement {
    Fader(CViewNode* parent, std::function<void()> on_end)
        : CElement(parent), animator(GetNode(), 100, EaseLinear, {}, std::move(on_end)) {}

    CAnimator animator;
};

TEST_F(MotionTest, AnAnimationMayEndByFreeingItsOwnAndOtherAnimatedNodes) {
    CViewNode* page = CViewNode::Create(PageRoot());
    const WeakPtr<CViewNode> page_memory = page;
    int ends = 0;
    // The handler goes on using what it holds, which lives in the animator.
    Fader* self = CreateElement<Fader>(page, [page, counter = &ends] {
        page->RemoveFromParent();
        ++*counter;
    });
    Fader* other = CreateElement<Fader>(page, [&] { ++ends; });
    self->animator.Start();
    other->animator.Start();
    Animate(150ms);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(page_memory);
    EXPECT_FALSE(CAnimationManager::GetInstance().IsAnimating());
}

TEST_F(MotionTest, DragAndResizeKeepToModeAndLimits) {
    CControl* box = Add(PageRoot(), {50, 50, 150, 150});
    box->SetDragOnPress(true);
    box->GetDragTracker().SetMode(TRACK_HORIZONTAL);
    box->GetDragTracker().SetLimitsX({-1, 100});
    Drag({60, 60}, {400, 300});
    EXPECT_EQ(box->GetNode()->GetPosition(), (UI_POINT{100, 50}));
    Drag({190, 60}, {0, 60});
    EXPECT_EQ(box->GetNode()->GetX(), -1);
    MoveTo(50, 60);
    EXPECT_EQ(box->GetNode()->GetX(), -1);

    box->SetDragOnPress(false);
    box->SetResizeOnPress(true);
    box->GetResizeTracker().SetLimitsY({.Min = 80});
    Drag({50, 140}, {80, 60});
    EXPECT_EQ(box->GetNode()->GetBounds(), UI_RECT::FromSize(-1, 50, 130, 80));
}

// The pointer dispatcher holds the first of the five mouse-listener slots.
TEST_F(MotionTest, OnlyFourTrackersFollowThePointerAtOnce) {
    std::vector<CControl*> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(Add(PageRoot(), {0, 60 * i, 50, 60 * i + 50}));
    }
    MoveTo(10, 10);
    for (CControl* box : boxes) {
        box->GetDragTracker().Begin();
    }
    MoveTo(30, 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i]->GetNode()->GetX(), 20) << i;
    }
    EXPECT_EQ(boxes[4]->GetNode()->GetX(), 0);

    for (CControl* box : boxes) {
        box->GetDragTracker().End();
    }
    boxes[4]->GetDragTracker().Begin();
    MoveTo(40, 10);
    EXPECT_EQ(boxes[4]->GetNode()->GetX(), 10);
    EXPECT_EQ(boxes[0]->GetNode()->GetX(), 20);
    boxes[4]->GetDragTracker().End();
}

TEST_F(MotionTest, AFlickFlingsAndFourMovesDoNot) {
    CControl* sheet = Add(PageRoot(), {0, 0, 500, 500});
    CKineticScroller& scroller = sheet->GetKineticScroller();
    Flick(*sheet, 4);
    EXPECT_FALSE(scroller.GetFlingAnimator().IsRunning());

    Flick(*sheet, 5);
    EXPECT_EQ(scroller.GetFlingAnimator().GetDuration(), 2857u);
    Animate(3s);
    EXPECT_EQ(sheet->GetNode()->GetPosition(), (UI_POINT{0, 200 + 5714}));
}

// Moves that were queued arrive microseconds apart: 40 pixels in a microsecond would fling for hours to a place past
// the range of a coordinate, so the speed is held at 20000 pixels a second.
TEST_F(MotionTest, AFlingHasATopSpeed) {
    CControl* sheet = Add(PageRoot(), {0, 0, 500, 500});
    Flick(*sheet, 5, 1us);
    EXPECT_EQ(sheet->GetKineticScroller().GetFlingAnimator().GetDuration(), 14285u);
    Animate(15s);
    EXPECT_EQ(sheet->GetNode()->GetY(), 200 + 142857);
}

// A fling that has come to rest against its limit ends there: running on, it would put back every scroll by key for
// the rest of its time.
TEST_F(MotionTest, AFlingEndsWhereItsLimitHoldsIt) {
    CControl* sheet = Add(PageRoot(), {0, 0, 500, 500});
    CKineticScroller& scroller = sheet->GetKineticScroller();
    scroller.SetLimitsY({.Max = 1000});
    Flick(*sheet, 5);
    EXPECT_EQ(scroller.GetFlingAnimator().GetDuration(), 2857u);
    Animate(1s);
    EXPECT_EQ(sheet->GetNode()->GetY(), 1000);
    EXPECT_FALSE(scroller.GetFlingAnimator().IsRunning());
    sheet->GetNode()->SetY(900);
    Animate(1s);
    EXPECT_EQ(sheet->GetNode()->GetY(), 900);
}

}  // namespace
