#pragma once

#include "platform/modules/fan_profile.h"
#include "ui/control.h"
#include "ui/theme.h"

// Draws the history of a reading, one sample to a pixel column, or the current curve of a fan profile whose points are
// in design units.
class CChart final : public CControl {
public:
    static constexpr CLASS_INFO kClassInfo{u"CChart"};

    using CControl::CControl;

    // The oldest sample drops out at the left.
    void AppendSample(UINT16 sample);
    std::span<const UINT16> GetSamples() const { return samples_; }
    void SetRecord(const FAN_PROFILE_RECORD& record);

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return GetNode(); }
    void Draw(COffscreenCanvas& canvas) override;

private:
    void DrawCurve(COffscreenCanvas& canvas) const;
    void DrawHistory(COffscreenCanvas& canvas) const;
    void FillUnder(COffscreenCanvas& canvas, std::span<const UI_POINT> line, int bottom) const;

    CHART_MODE mode_;
    std::vector<UINT16> samples_;
    FAN_PROFILE_RECORD record_{};
    UI_POINT offset_;
    UINT32 curve_color_ = theme::kAccent;
};
