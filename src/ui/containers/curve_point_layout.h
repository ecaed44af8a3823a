#pragma once

#include <functional>
#include <optional>

#include "platform/modules/fan_profile.h"
#include "ui/geometry.h"
#include "ui/layout.h"

// The chart's units: x spans 0 to 100 degrees, y 100 to 0 percent. On the screen they are scaled like the page.
inline constexpr int kFanChartWidth = 495;
inline constexpr int kFanChartHeight = 246;

UI_POINT ChartToPixels(const FAN_CURVE& curve, size_t point);
UI_POINT PixelsToChart(UI_POINT pixels);
// The corners of a curve's line from point `first` on, in a chart that spans from `origin` to `far_corner`: up the left
// edge, through the points, and level to the right edge.
std::vector<UI_POINT> FanCurveLine(const FAN_CURVE& curve, size_t first, UI_POINT origin, UI_POINT far_corner);
// What a position in pixels stands for, in degrees and percent.
int TemperatureAt(int x);
int DutyAt(int y);

// Keeps the points of a fan curve apart and rising while one is dragged. Children beyond the fifth are no points.
class CCurvePointLayout final : public CLayout {
public:
    // Called when the dragged point has moved and the others have followed.
    explicit CCurvePointLayout(std::function<void(CViewNode& point)> on_drag) : on_drag_(std::move(on_drag)) {}

    // The points are placed by their owner and by dragging.
    void Layout(CViewNode&) override {}
    void OnChildAdded(CViewNode& node, CViewNode& child) override;
    void OnChildRemoved(CViewNode& node, CViewNode& child) override;
    void ApplyItemOrder(CViewNode&) override {}

    void EndDrag() { settled_.reset(); }

private:
    void OnPointMoved(CViewNode& point);
    int ConstrainX(size_t index) const;
    int ConstrainY(const CViewNode& point) const;
    void PushNeighbours(size_t index) const;

    std::function<void(CViewNode&)> on_drag_;
    std::optional<UI_POINT> settled_;  // Where the dragged point was last allowed to stand.
};
