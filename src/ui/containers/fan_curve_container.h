#pragma once

#include "ui/containers/curve_point_layout.h"
#include "ui/control.h"

// Shows a fan curve and, in Manual mode, lets the user drag its three inner points. Its five children are the points,
// in order. The end of a drag reports CONTROL_ACTION_ACTIVATE. Records and curves are in chart units.
class CFanCurveContainer final : public CControl {
public:
    static constexpr CLASS_INFO kClassInfo{u"CFanCurveContainer"};

    explicit CFanCurveContainer(CViewNode* parent);

    const FAN_PROFILE_RECORD& GetRecord() const { return record_; }
    // Also takes the record's variant and Fan off switch. The points stay; see RestorePoints.
    void SetRecord(const FAN_PROFILE_RECORD& record);
    UINT32 GetHeader() const { return record_.Header; }
    FAN_PROFILE_MODE GetMode() const { return mode_; }
    // Shows the inner points in Manual mode only. Call it once the points exist.
    void SetMode(FAN_PROFILE_MODE mode);
    bool GetFanOff() const { return fan_off_; }
    void SetFanOff(bool fan_off);
    UINT32 GetVariant() const { return variant_; }
    // A point was dragged since the points were last saved.
    bool IsModified() const { return modified_; }

    std::span<CViewNode* const> GetPointNodes() const;
    FAN_CURVE GetPoints() const;
    // The record takes the points as its Manual curve, and the variant and the Fan off switch.
    void SavePoints();
    // In Manual mode, moves the points back to the record's Manual curve.
    void RestorePoints();

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return curve_node_; }
    void Draw(COffscreenCanvas& canvas) override;
    void OnPointerUp(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION) override { return false; }
    void OnMessage(UI_MESSAGE message) override { GetNode()->SendMessageToAncestors(message); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void OnPointDragged(const CViewNode& point);
    void DrawCurve(COffscreenCanvas& canvas, const FAN_CURVE& curve, UINT32 color) const;

    CViewNode* curve_node_;
    CCurvePointLayout* layout_;
    UI_POINT offset_;
    FAN_PROFILE_RECORD record_{};
    FAN_PROFILE_MODE mode_ = FAN_PROFILE_MANUAL;
    UINT32 variant_ = 0;
    bool fan_off_ = false;
    bool modified_ = false;
};
