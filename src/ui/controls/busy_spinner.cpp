#include "ui/controls/busy_spinner.h"

#include <SkCanvas.h>

#include "ui/image_cache.h"
#include "ui/image_ids.h"

namespace {

constexpr UINT32 kDefaultPeriodMs = 50;
constexpr UINT32 kFastPeriodMs = 33;
constexpr UINT32 kMediumPeriodMs = 62;
constexpr UINT32 kSlowPeriodMs = 500;
constexpr int kStepDegrees = 24;
constexpr int kFullTurn = 360;

}  // namespace

CBusySpinner::CBusySpinner(CViewNode* parent)
    : CControl(parent), animator_(GetNode(), kDefaultPeriodMs, EaseLinear, {}, [this] { Step(); }) {
    animator_.SetRepeat(true);
    GetNode()->SetDrawsContent(true);
}

void CBusySpinner::SetStyle(SPINNER_STYLE style) {
    switch (style) {
    case SPINNER_SHORT_SEQUENCE:
    case SPINNER_LONG_SEQUENCE:
        long_sequence_ = style == SPINNER_LONG_SEQUENCE;
        frame_ %= GetFrameCount();
        [[fallthrough]];
    case SPINNER_FAST:
    case SPINNER_FAST_ALTERNATE:
        animator_.SetDuration(kFastPeriodMs);
        break;
    case SPINNER_SLOW:
        animator_.SetDuration(kSlowPeriodMs);
        break;
    case SPINNER_MEDIUM:
        animator_.SetDuration(kMediumPeriodMs);
        break;
    }
}

void CBusySpinner::SetRunning(bool running) {
    steps_ = 0;
    if (running) {
        animator_.Start();
    } else {
        animator_.Stop();
        angle_ = 0;
    }
    GetNode()->MarkDirty();
}

void CBusySpinner::SetTurningImageId(UINT16 id) {
    turning_image_id_ = id;
    GetNode()->MarkDirty();
}

void CBusySpinner::SetStillImageId(UINT16 id) {
    still_image_id_ = id;
    GetNode()->MarkDirty();
}

void CBusySpinner::SetTurnImage(bool on) {
    turn_image_ = on;
    GetNode()->MarkDirty();
}

int CBusySpinner::GetFrameCount() const {
    return 1 + (long_sequence_ ? image::kSpinnerLongFirst - image::kSpinnerLongLast
                               : image::kSpinnerShortFirst - image::kSpinnerShortLast);
}

UINT16 CBusySpinner::GetShownImageId() const {
    if (turning_image_id_ != 0) {
        return turning_image_id_;
    }
    if (still_image_id_ != 0) {
        return still_image_id_;
    }
    return static_cast<UINT16>((long_sequence_ ? image::kSpinnerLongFirst : image::kSpinnerShortFirst) - frame_);
}

// The picture moves before the callback runs: a callback that stops the spinner must leave it upright, not turned by
// one more step.
void CBusySpinner::Step() {
    angle_ = (angle_ + kStepDegrees) % kFullTurn;
    frame_ = (frame_ + 1) % GetFrameCount();
    GetNode()->MarkDirty();
    ++steps_;
    // A copy, since the callback may take itself away.
    if (const StepCallback callback = step_callback_) {
        callback(steps_);
    }
}

void CBusySpinner::Draw(COffscreenCanvas& canvas) {
    CControl::Draw(canvas);
    const SkBitmap* picture =
        CImageCache::GetInstance().GetImage({GetShownImageId(), image_refs_[VISUAL_NORMAL].Package});
    if (!picture) {
        return;
    }
    const SkRect area = SkRect::MakeIWH(canvas.Width(), canvas.Height());
    SkCanvas& skia = canvas.Skia();
    const SkAutoCanvasRestore restore(&skia, true);
    if (turning_image_id_ != 0 && turn_image_) {
        skia.translate(area.centerX(), area.centerY());
        skia.rotate(SkIntToScalar(angle_));
        skia.translate(-area.centerX(), -area.centerY());
    }
    SkPaint paint;
    paint.setFilterQuality(kLow_SkFilterQuality);
    skia.drawBitmapRect(*picture, area, &paint);
}
