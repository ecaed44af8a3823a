#pragma once

#include "ui/control.h"

// A panel that slides in when the pointer touches the top right corner of its area, and out when the pointer leaves
// to the left. It then stays hidden until its owner shows it again.
class CSlidingPanelContainer final : public CControl {
public:
    explicit CSlidingPanelContainer(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return panel_node_; }
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnMessage(UI_MESSAGE message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void StartSlide(bool show);
    void OnSlideStep(double progress);
    void OnSlideEnd();
    void SetPanelVisible(bool visible);

    CViewNode* panel_node_;
    CAnimator slide_;
    std::optional<UI_POINT> home_;
    bool shown_ = false;
};
