#pragma once

#include <functional>

#include "ui/control.h"

enum SPINNER_STYLE {
    SPINNER_SHORT_SEQUENCE = 0,  // Six frames, 33 ms each.
    SPINNER_LONG_SEQUENCE = 1,   // Ten frames, so it seems to turn more slowly.
    SPINNER_FAST = 2,            // This and the rest only set the period.
    SPINNER_FAST_ALTERNATE = 3,
    SPINNER_SLOW = 4,
    SPINNER_MEDIUM = 5,
};

// Shows activity with a picture that turns, or else a picture that stands still, or else a sequence of frames.
class CBusySpinner final : public CControl {
public:
    // Gets the number of steps since the start.
    using StepCallback = std::function<void(UINT64 steps)>;

    explicit CBusySpinner(CViewNode* parent);

    void SetStyle(SPINNER_STYLE style);
    // Stopping puts a turning picture upright and leaves a sequence at its frame.
    void SetRunning(bool running);
    bool IsRunning() const { return animator_.IsRunning(); }
    // 0 for none.
    void SetTurningImageId(UINT16 id);
    void SetStillImageId(UINT16 id);
    // Off, the turning picture stands still while the steps go on.
    void SetTurnImage(bool on);
    void SetStepCallback(StepCallback callback) { step_callback_ = std::move(callback); }
    int GetAngle() const { return angle_; }
    UINT16 GetShownImageId() const;

    CViewNode* GetContentNode() override { return GetNode(); }
    void Draw(COffscreenCanvas& canvas) override;

private:
    void Step();
    int GetFrameCount() const;

    CAnimator animator_;
    StepCallback step_callback_;
    UINT64 steps_ = 0;
    int angle_ = 0;
    int frame_ = 0;
    UINT16 turning_image_id_ = 0;
    UINT16 still_image_id_ = 0;
    bool long_sequence_ = false;
    bool turn_image_ = true;
};
