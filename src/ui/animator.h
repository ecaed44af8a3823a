#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/uefi/types.h"
#include "ui/slot_table.h"
#include "ui/watch.h"

using EASING = double (*)(double progress);

constexpr double EaseLinear(double p) {
    return p;
}
constexpr double EaseOutQuad(double p) {
    return -p * (p - 2);
}
constexpr double EaseInCubic(double p) {
    return p * p * p;
}

// Animations that the manager can hold. One more still runs its start but is never advanced.
inline constexpr size_t kMaxAnimations = 400;

// Times one animation. It is a member of the element of `owner`, and stops when that node leaves the tree.
class CAnimator {
public:
    using StepHandler = std::function<void(double eased_progress)>;
    using EndHandler = std::function<void()>;
    using MarkerHandler = std::function<void(size_t index)>;
    static constexpr size_t kMarkerCount = 5;

    // Either handler may be empty. `on_end` follows the last step of every run, also of a repeated one.
    CAnimator(CViewNode* owner, UINT32 duration_ms, EASING easing, StepHandler on_step, EndHandler on_end = {});
    ~CAnimator();
    CAnimator(const CAnimator&) = delete;
    CAnimator& operator=(const CAnimator&) = delete;

    // Always begins a new run. The first start gives the animation its place in the manager, which it keeps for its
    // life; without one it never advances.
    void Start();
    // No further step and no end are reported.
    void Stop();
    // Goes on from where Stop found it.
    void Resume();
    bool IsRunning() const { return running_; }

    void SetDuration(UINT32 duration_ms) { duration_ms_ = duration_ms; }
    UINT32 GetDuration() const { return duration_ms_; }
    // Starts again at each end.
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    // Repeats, turning round at each end.
    void SetAutoReverse(bool auto_reverse) { auto_reverse_ = auto_reverse; }
    // The handler hears once of each marker, at the first step at which the run has reached it.
    void SetMarker(size_t index, UINT32 at_ms) { markers_.at(index) = at_ms; }
    void SetMarkerHandler(MarkerHandler on_marker) { on_marker_ = std::move(on_marker); }

private:
    friend class CAnimationManager;

    void Run(UINT64 start_ms);
    void TakeSlot();
    void Advance(UINT64 now_ms);
    void Report(double progress);
    void ReportMarkers(UINT64 elapsed_ms);

    NodeWatch owner_;
    UINT32 duration_ms_;
    EASING easing_;
    StepHandler on_step_;
    EndHandler on_end_;
    MarkerHandler on_marker_;
    std::array<std::optional<UINT32>, kMarkerCount> markers_;
    UINT64 start_ms_ = 0;
    UINT64 stopped_after_ms_ = 0;
    bool running_ = false;
    bool reverse_ = false;
    bool repeat_ = false;
    bool auto_reverse_ = false;
    bool has_slot_ = false;
};

class CAnimationManager {
public:
    static CAnimationManager& GetInstance();
    ~CAnimationManager();

    // Advances every running animation. The loops call it on each pass; a page calls it to show a first frame at once.
    void Tick();
    bool IsAnimating() const { return running_count_ != 0; }

private:
    friend class CAnimator;

    SlotTable<CAnimator, kMaxAnimations> animations_;
    size_t running_count_ = 0;
};
