#pragma once

#include "ui/controls/image_control.h"

enum PICTURE_TRANSITION {
    TRANSITION_SLIDE_AND_FADE = 0,  // The picture slides in from the right while the outgoing one fades.
    TRANSITION_WIPE = 1,            // The picture grows from the left.
};

// A picture that is changed with a transition. A click reports CONTROL_ACTION_ACTIVATE.
class CCrossFadePicture final : public CImageControl {
public:
    explicit CCrossFadePicture(CViewNode* parent);

    // Shown at once; id 0 leaves the picture on the screen.
    void SetImageId(UINT16 id);
    // The picture that fades out; at first the one given by the attributes.
    void SetOutgoingImageId(UINT16 id);
    void SetTransitionMode(PICTURE_TRANSITION mode) { mode_ = mode; }
    // A running transition jumps to its end first.
    void StartTransition();

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return GetNode(); }
    void UpdateVisualState() override;
    void OnClick(const UI_POINTER_EVENT& event) override;

private:
    void OnStep(double progress);
    void OnEnd();

    CAnimator animator_;
    PICTURE_TRANSITION mode_ = TRANSITION_SLIDE_AND_FADE;
};
