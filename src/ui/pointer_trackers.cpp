#include "ui/pointer_trackers.h"

#include <cmath>

#include "platform/hardware.h"
#include "ui/clock.h"
#include "ui/input/input_manager.h"
#include "ui/view_node.h"

namespace {

// A release this close to its press, on both axes, has no velocity.
constexpr int kFlingDistance = 10;
constexpr double kDeceleration = 1400;  // Pixels a second, each second.
constexpr double kShortestFlingSeconds = 0.5;

double SecondsToRest(int velocity) {
    return std::abs(velocity) / kDeceleration;
}

int RestingPlace(int start, int velocity) {
    return static_cast<int>(start + velocity * SecondsToRest(velocity) / 2);
}

}  // namespace

CPointerTracker::~CPointerTracker() {
    Cancel();
}

void CPointerTracker::Begin() {
    CViewNode* target = target_;
    if (!target) {
        return;
    }
    CInputManager& input = CInputManager::GetInstance();
    press_ = input.GetPointerPosition();
    OnPress(*target);
    if (!active_) {
        active_ = input.AddTracker(this);
    }
}

void CPointerTracker::End() {
    Cancel();
}

void CPointerTracker::Cancel() {
    if (std::exchange(active_, false)) {
        CInputManager::GetInstance().RemoveTracker(this);
    }
}

void CPointerTracker::OnPointerMove(UI_POINT point) {
    if (CViewNode* target = target_) {
        Follow(*target, point);
    }
}

void CDragTracker::OnPress(CViewNode& target) {
    grab_offset_ = {target.GetAbsoluteX() - press_.X, target.GetAbsoluteY() - press_.Y};
    last_point_ = press_;
    last_tsc_ = ReadTimeStampCounter();
    sample_count_ = 0;
}

void CDragTracker::Follow(CViewNode& target, UI_POINT point) {
    const UINT64 now = ReadTimeStampCounter();
    const UINT64 nanoseconds = TscToNanoseconds(now - std::exchange(last_tsc_, now));
    const double seconds = nanoseconds != 0 ? static_cast<double>(nanoseconds) / 1e9 : 1e-3;
    samples_[sample_count_++ % kSamples] = {(point.X - last_point_.X) / seconds, (point.Y - last_point_.Y) / seconds};
    last_point_ = point;

    const UI_POINT origin{target.GetAbsoluteX() - target.GetX(), target.GetAbsoluteY() - target.GetY()};
    MoveTarget(target, {point.X + grab_offset_.X - origin.X, point.Y + grab_offset_.Y - origin.Y});
}

void CDragTracker::MoveTarget(CViewNode& target, UI_POINT position) const {
    target.SetPosition({mode_ != TRACK_VERTICAL ? limits_x_.Clamp(position.X) : target.GetX(),
                        mode_ != TRACK_HORIZONTAL ? limits_y_.Clamp(position.Y) : target.GetY()});
}

CDragTracker::Velocity CDragTracker::GetReleaseVelocity() const {
    const UI_POINT pointer = CInputManager::GetInstance().GetPointerPosition();
    Velocity mean;
    if (sample_count_ >= kSamples &&
        std::max(std::abs(pointer.X - press_.X), std::abs(pointer.Y - press_.Y)) > kFlingDistance) {
        for (const Velocity& sample : samples_) {
            mean.X += sample.X;
            mean.Y += sample.Y;
        }
    }
    return {mean.X / kSamples, mean.Y / kSamples};
}

void CResizeTracker::OnPress(CViewNode& target) {
    press_width_ = target.GetWidth();
    press_height_ = target.GetHeight();
}

void CResizeTracker::Follow(CViewNode& target, UI_POINT point) {
    if (mode_ != TRACK_VERTICAL) {
        target.SetWidth(limits_x_.Clamp(press_width_ + point.X - press_.X));
    }
    if (mode_ != TRACK_HORIZONTAL) {
        target.SetHeight(limits_y_.Clamp(press_height_ + point.Y - press_.Y));
    }
}

CKineticScroller::CKineticScroller(CViewNode* owner, TRACK_MODE mode)
    : CDragTracker(owner, mode), fling_(owner, 0, EaseOutQuad, [this](double progress) { OnFlingStep(progress); }) {}

void CKineticScroller::Begin() {
    StopFling();
    CDragTracker::Begin();
}

void CKineticScroller::End() {
    if (!IsActive()) {
        return;
    }
    CDragTracker::End();
    // Reports that were queued arrive microseconds apart, and would make for absurd speeds.
    constexpr double kTopSpeed = 20000;
    const Velocity velocity = GetReleaseVelocity();
    const int speed_x = mode_ != TRACK_VERTICAL ? static_cast<int>(std::clamp(velocity.X, -kTopSpeed, kTopSpeed)) : 0;
    const int speed_y = mode_ != TRACK_HORIZONTAL ? static_cast<int>(std::clamp(velocity.Y, -kTopSpeed, kTopSpeed)) : 0;
    if (!target_ || (speed_x == 0 && speed_y == 0)) {
        return;
    }
    start_ = target_->GetPosition();
    end_ = {RestingPlace(start_.X, speed_x), RestingPlace(start_.Y, speed_y)};
    const double seconds = std::max({SecondsToRest(speed_x), SecondsToRest(speed_y), kShortestFlingSeconds});
    fling_.SetDuration(static_cast<UINT32>(seconds * 1000));
    fling_.Start();
}

void CKineticScroller::OnFlingStep(double progress) {
    CViewNode* target = target_;
    if (!target) {
        return;
    }
    MoveTarget(*target, Interpolate(start_, end_, progress));
    // Held at a limit for seconds, the fling would undo any scrolling by key.
    if (target->GetPosition() == UI_POINT{mode_ != TRACK_VERTICAL ? limits_x_.Clamp(end_.X) : start_.X,
                                          mode_ != TRACK_HORIZONTAL ? limits_y_.Clamp(end_.Y) : start_.Y}) {
        StopFling();
    }
}
