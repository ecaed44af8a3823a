#pragma once

#include "ui/control.h"

// A round gauge, 200 x 200, whose arc stands for 0 to 900. Angles are in degrees clockwise from three o'clock.
// Pictures that no attribute gives are the theme's.
class CScale final : public CControl {
public:
    struct TICK {
        int Angle;
        bool Major;
        std::optional<int> Number;
    };

    explicit CScale(CViewNode* parent);

    std::vector<TICK> GetTicks() const;
    int GetNeedleRotation() const { return needle_node_->GetRotation(); }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    CViewNode* GetContentNode() override { return GetNode(); }

    void Draw(COffscreenCanvas& canvas) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CViewNode* const needle_node_;
    CViewNode* const cap_node_;
    CTextElement* const value_text_;
    int start_angle_ = 0;
    int end_angle_ = 0;
};
