#pragma once

#include <array>
#include <optional>

#include "ui/animator.h"
#include "ui/geometry.h"
#include "ui/watch.h"

enum TRACK_MODE { TRACK_HORIZONTAL = 0, TRACK_VERTICAL = 1, TRACK_BOTH = 2 };

// Either end may be open. The maximum wins when they contradict each other.
struct TRACK_LIMITS {
    std::optional<int> Min;
    std::optional<int> Max;

    int Clamp(int value) const {
        value = std::max(value, Min.value_or(value));
        return std::min(value, Max.value_or(value));
    }
};

// Follows the pointer from a primary press (Begin) to its release (End), and changes its target accordingly.
class CPointerTracker {
public:
    explicit CPointerTracker(CViewNode* target, TRACK_MODE mode = TRACK_BOTH) : target_(target), mode_(mode) {}
    virtual ~CPointerTracker();
    CPointerTracker(const CPointerTracker&) = delete;
    CPointerTracker& operator=(const CPointerTracker&) = delete;

    virtual void Begin();
    virtual void End();
    // Ends without a fling.
    void Cancel();
    bool IsActive() const { return active_; }
    // From the input manager, in screen pixels.
    void OnPointerMove(UI_POINT point);

    void SetTarget(CViewNode* target) { target_ = target; }
    void SetMode(TRACK_MODE mode) { mode_ = mode; }
    // For the target's position in its parent or, when resizing, for its size.
    void SetLimitsX(const TRACK_LIMITS& limits) { limits_x_ = limits; }
    void SetLimitsY(const TRACK_LIMITS& limits) { limits_y_ = limits; }

protected:
    virtual void OnPress(CViewNode& target) = 0;
    virtual void Follow(CViewNode& target, UI_POINT point) = 0;

    NodeWatch target_;
    TRACK_MODE mode_;
    TRACK_LIMITS limits_x_;
    TRACK_LIMITS limits_y_;
    UI_POINT press_;

private:
    bool active_ = false;
};

class CDragTracker : public CPointerTracker {
public:
    // Pixels a second.
    struct Velocity {
        double X = 0;
        double Y = 0;
    };

    using CPointerTracker::CPointerTracker;

    // The mean of the last moves; zero when there were too few or the pointer hardly left the press point.
    Velocity GetReleaseVelocity() const;

protected:
    void OnPress(CViewNode& target) override;
    void Follow(CViewNode& target, UI_POINT point) override;
    // Within the mode and the limits.
    void MoveTarget(CViewNode& target, UI_POINT position) const;

private:
    static constexpr size_t kSamples = 5;

    UI_POINT grab_offset_;
    UI_POINT last_point_;
    UINT64 last_tsc_ = 0;
    std::array<Velocity, kSamples> samples_{};
    size_t sample_count_ = 0;
};

class CResizeTracker final : public CPointerTracker {
public:
    using CPointerTracker::CPointerTracker;

private:
    void OnPress(CViewNode& target) override;
    void Follow(CViewNode& target, UI_POINT point) override;

    int press_width_ = 0;
    int press_height_ = 0;
};

// A drag that goes on after the release and slows down evenly.
class CKineticScroller final : public CDragTracker {
public:
    // A member of the element of `owner`, which is also the first target.
    CKineticScroller(CViewNode* owner, TRACK_MODE mode);

    void Begin() override;
    void End() override;
    void StopFling() { fling_.Stop(); }
    const CAnimator& GetFlingAnimator() const { return fling_; }

private:
    void OnFlingStep(double progress);

    CAnimator fling_;
    UI_POINT start_;
    UI_POINT end_;
};
