/*
 * Converts between a fan curve's chart units, pixels, degrees and percent, and keeps the curve in
 * order while a point is dragged. The layout listens to its points but acts only on the one being
 * dragged. It corrects that point's place first, then moves shown neighbours that would break the
 * rising order, and calls on_drag_ last. settled_ keeps the accepted place between calls, and
 * EndDrag must clear it when the drag is over.
 */
#include "ui/containers/curve_point_layout.h"

#include <cmath>

#include "ui/containers/drag_layout.h"
#include "ui/scale.h"
#include "ui/view_node.h"

namespace {

constexpr float kFullScale = 100;
// Where a point lands that was dragged onto its neighbour.
constexpr int kDegreesApart = 5;

int Rounded(float value) {
    return static_cast<int>(std::trunc(value + 0.5F));
}

float ChartPixelsX() {
    return kFanChartWidth * gScaleX;
}

float ChartPixelsY() {
    return kFanChartHeight * gScaleY;
}

int XOfTemperature(int degrees) {
    return Rounded(static_cast<float>(degrees) * ChartPixelsX() / kFullScale);
}

// Less than a degree lies between the two points.
bool Touch(const CViewNode& left, const CViewNode& right) {
    return TemperatureAt(right.GetX()) <= TemperatureAt(left.GetX() + left.GetWidth());
}

}  // namespace

// Duty holds a height measured from the top of the chart, not a percentage: 0 stands for 100
// percent and kFanChartHeight for 0.
UI_POINT ChartToPixels(const FAN_CURVE& curve, size_t point) {
    return {ScaleX(static_cast<int>(curve.Temperature[point])), ScaleY(static_cast<int>(curve.Duty[point]))};
}

UI_POINT PixelsToChart(UI_POINT pixels) {
    // Scaling truncates, so rounding up is its inverse.
    return {static_cast<int>(std::ceil(static_cast<float>(pixels.X) / gScaleX)),
            static_cast<int>(std::ceil(static_cast<float>(pixels.Y) / gScaleY))};
}

std::vector<UI_POINT> FanCurveLine(const FAN_CURVE& curve, size_t first, UI_POINT origin, UI_POINT far_corner) {
    // CFanCurveContainer::DrawCurve rewrites the second corner and relies on this order: bottom
    // left, left edge, then the first point.
    std::vector<UI_POINT> line{{origin.X, far_corner.Y}, {origin.X, origin.Y + ChartToPixels(curve, first).Y}};
    for (size_t i = first; i < kFanCurvePoints; ++i) {
        const UI_POINT point = ChartToPixels(curve, i);
        line.push_back({origin.X + point.X, origin.Y + point.Y});
    }
    line.push_back({far_corner.X, line.back().Y});
    return line;
}

int TemperatureAt(int x) {
    return Rounded(static_cast<float>(x) * kFullScale / ChartPixelsX());
}

int DutyAt(int y) {
    return Rounded((ChartPixelsY() - static_cast<float>(y)) * kFullScale / ChartPixelsY());
}

void CCurvePointLayout::OnChildAdded(CViewNode&, CViewNode& child) {
    child.SetVisible(false);
    if (GetItems().size() < kFanCurvePoints) {
        SetDraggable(child, true);
        child.AddListener(UI_EVENT_X | UI_EVENT_Y, [this, &child] { OnPointMoved(child); });
        AppendItem(child);
    }
}

void CCurvePointLayout::OnChildRemoved(CViewNode&, CViewNode& child) {
    SetDraggable(child, false);
    RemoveItem(child);
}

void CCurvePointLayout::OnPointMoved(CViewNode& point) {
    const std::span<CViewNode* const> points = GetItems();
    const size_t index = std::find(points.begin(), points.end(), &point) - points.begin();
    // Neighbours moved by PushNeighbours wake this listener too and stop here, as they are not
    // dragged. Turning the outer points away keeps index - 1 and index + 1 valid in ConstrainX.
    if (!IsBeingDragged(point) || index == 0 || index + 1 >= points.size()) {
        return;
    }
    // The correction wakes this listener again, and must not be corrected in turn.
    if (settled_ == point.GetPosition()) {
        return;
    }
    settled_ = {ConstrainX(index), ConstrainY(point)};
    point.SetPosition(*settled_);
    PushNeighbours(index);
    on_drag_(point);
}

int CCurvePointLayout::ConstrainX(size_t index) const {
    const std::span<CViewNode* const> points = GetItems();
    const CViewNode& left = *points[index - 1];
    const CViewNode& point = *points[index];
    const CViewNode& right = *points[index + 1];
    // The outer points are not shown, so their neighbours may reach them.
    const bool left_is_end = index == 1;
    const bool right_is_end = index + 2 == points.size();
    // At scale 1, a left neighbour at x 198 is at 40 degrees, so a point that touches it goes to
    // 45 degrees, x 223.
    if (left_is_end ? point.GetX() < left.GetX() : Touch(left, point)) {
        return XOfTemperature(TemperatureAt(left.GetX()) + (left_is_end ? 0 : kDegreesApart));
    }
    if (right_is_end ? point.GetX() > right.GetX() : Touch(point, right)) {
        return std::max(left.GetX(), XOfTemperature(TemperatureAt(right.GetX()) - (right_is_end ? 0 : kDegreesApart)));
    }
    return point.GetX();
}

int CCurvePointLayout::ConstrainY(const CViewNode& point) const {
    const CViewNode& first = *GetItems().front();
    const CViewNode& last = *GetItems().back();
    int top = 0;
    int bottom = point.GetParent()->GetHeight() - point.GetHeight();
    // y grows downwards, so the first point, with the lowest duty, limits the bottom and the last
    // one the top. Only hidden ends set a limit, because PushNeighbours moves shown ones along.
    if (!first.IsVisible()) {
        bottom = std::min(bottom, first.GetY());
    }
    if (!last.IsVisible()) {
        top = std::max(top, last.GetY());
    }
    return std::min(std::max(point.GetY(), top), bottom);
}

// A point never has a higher duty than those to its right.
void CCurvePointLayout::PushNeighbours(size_t index) const {
    const std::span<CViewNode* const> points = GetItems();
    const int y = points[index]->GetY();
    // A point dragged to y 100 takes a left neighbour from 80 down to 100 and a right one from 120
    // up to 100. The walk stops at a hidden point, which keeps its place.
    for (size_t i = index; i > 0 && points[i - 1]->IsVisible(); --i) {
        points[i - 1]->SetY(std::max(points[i - 1]->GetY(), y));
    }
    for (size_t i = index + 1; i < points.size() && points[i]->IsVisible(); ++i) {
        points[i]->SetY(std::min(points[i]->GetY(), y));
    }
}
