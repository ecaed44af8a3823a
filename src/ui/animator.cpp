#include "ui/animator.h"

#include "platform/state_reset.h"
#include "ui/clock.h"

namespace {

CAnimationManager gAnimationManager;

const StateReset kReset([] { Reconstruct(gAnimationManager); });

}  // namespace

CAnimator::CAnimator(CViewNode* owner, UINT32 duration_ms, EASING easing, StepHandler on_step, EndHandler on_end)
    : owner_(owner),
      duration_ms_(duration_ms),
      easing_(easing),
      on_step_(std::move(on_step)),
      on_end_(std::move(on_end)) {}

CAnimator::~CAnimator() {
    Stop();
    if (has_slot_) {
        gAnimationManager.animations_.Remove(this);
    }
}

void CAnimator::TakeSlot() {
    if (!has_slot_) {
        has_slot_ = gAnimationManager.animations_.Add(this) != gAnimationManager.animations_.kFull;
    }
}

void CAnimator::Start() {
    Run(NowMilliseconds());
}

void CAnimator::Resume() {
    if (!running_) {
        Run(NowMilliseconds() - stopped_after_ms_);
    }
}

void CAnimator::Stop() {
    if (std::exchange(running_, false)) {
        stopped_after_ms_ = NowMilliseconds() - start_ms_;
        gAnimationManager.running_count_ -= has_slot_;
    }
}

void CAnimator::Run(UINT64 start_ms) {
    start_ms_ = start_ms;
    TakeSlot();
    if (!std::exchange(running_, true)) {
        gAnimationManager.running_count_ += has_slot_;
    }
}

void CAnimator::Advance(UINT64 now_ms) {
    if (!owner_) {
        Stop();
        return;
    }
    const KeepAlive keep_alive(owner_);
    // Another animation's handler may have started this one after the frame's time was taken.
    const UINT64 elapsed = now_ms - std::min(start_ms_, now_ms);
    ReportMarkers(elapsed);
    if (!running_ || !owner_) {
        return;
    }
    if (elapsed < duration_ms_) {
        const double progress = static_cast<double>(elapsed) / duration_ms_;
        Report(reverse_ ? 1 - progress : progress);
        return;
    }

    // What follows this run is settled first, so that the handlers can overrule it.
    const double last_progress = reverse_ ? 0 : 1;
    if (auto_reverse_ || repeat_) {
        reverse_ = reverse_ != auto_reverse_;
        start_ms_ = now_ms;
    } else {
        Stop();
    }
    Report(last_progress);
    if (on_end_) {
        on_end_();
    }
}

void CAnimator::ReportMarkers(UINT64 elapsed_ms) {
    for (size_t i = 0; i < markers_.size(); ++i) {
        if (markers_[i] && *markers_[i] <= elapsed_ms) {
            markers_[i].reset();
            if (on_marker_) {
                on_marker_(i);
            }
        }
    }
}

void CAnimator::Report(double progress) {
    if (on_step_) {
        on_step_(easing_(progress));
    }
}

CAnimationManager& CAnimationManager::GetInstance() {
    return gAnimationManager;
}

CAnimationManager::~CAnimationManager() {
    animations_.ForEach([](CAnimator& animator) {
        animator.running_ = false;
        animator.has_slot_ = false;
    });
}

void CAnimationManager::Tick() {
    if (IsAnimating()) {
        animations_.ForEach([now = NowMilliseconds()](CAnimator& animator) {
            if (animator.running_) {
                animator.Advance(now);
            }
        });
    }
}
