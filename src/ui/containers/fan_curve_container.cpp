/*
 * Shows a fan profile's curve and, in manual mode, lets the user shape it by dragging points.
 * record_ holds the saved profile, while the positions of the point nodes are the unsaved edit:
 * GetPoints reads them, SavePoints copies them into the record and RestorePoints moves the nodes
 * back. During a drag the layout calls OnPointDragged, which shows the values in the root's
 * tooltip. The points have to exist before SetMode is called, since the layout hides each one as
 * it is added.
 */
#include "ui/containers/fan_curve_container.h"

#include "platform/print.h"
#include "ui/root_element.h"
#include "ui/text/tooltip.h"
#include "ui/theme.h"

namespace {

constexpr UINT32 kPresetColor = theme::kAccent;
constexpr UINT32 kSavedColor = 0xFFCCCCCC;
constexpr UINT32 kLiveColor = 0xFFFF0000;
constexpr int kLineWidth = 2;

}  // namespace

CFanCurveContainer::CFanCurveContainer(CViewNode* parent)
    : CControl(parent),
      curve_node_(CViewNode::Create(content_node_)),
      layout_(curve_node_->SetLayout<CCurvePointLayout>([this](CViewNode& point) { OnPointDragged(point); })) {}

void CFanCurveContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_FAN_PROFILE && attribute.FanProfile()) {
            SetRecord(*attribute.FanProfile());
        } else if (attribute.Id == UI_ATTR_CURVE_OFFSET_X) {
            offset_.X = attribute.Int();
        } else if (attribute.Id == UI_ATTR_CURVE_OFFSET_Y) {
            offset_.Y = attribute.Int();
        }
    }
    GetNode()->MarkDirty();
}

void CFanCurveContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    curve_node_->SetWidth(content_node_->GetWidth());
}

void CFanCurveContainer::OnHeightChanged() {
    CControl::OnHeightChanged();
    // The points' parent is this node, so its height is what ConstrainY keeps them within.
    curve_node_->SetHeight(content_node_->GetHeight());
}

// The point nodes stay where they are; RestorePoints moves them to the new curve, in manual mode
// only.
void CFanCurveContainer::SetRecord(const FAN_PROFILE_RECORD& record) {
    record_ = record;
    variant_ = record.Variant;
    SetFanOff(record.FanOff != 0);
}

void CFanCurveContainer::SetFanOff(bool fan_off) {
    fan_off_ = fan_off;
    GetNode()->MarkDirty();
}

void CFanCurveContainer::SetMode(FAN_PROFILE_MODE mode) {
    mode_ = mode;
    const std::span<CViewNode* const> points = GetPointNodes();
    for (CViewNode* point : points) {
        // The first and last points stay hidden in manual mode too, which makes them fixed limits
        // for the layout.
        point->SetVisible(mode == FAN_PROFILE_MANUAL && point != points.front() && point != points.back());
    }
    GetNode()->MarkDirty();
}

std::span<CViewNode* const> CFanCurveContainer::GetPointNodes() const {
    return layout_->GetItems();
}

FAN_CURVE CFanCurveContainer::GetPoints() const {
    FAN_CURVE curve = record_.Manual;
    const std::span<CViewNode* const> points = GetPointNodes();
    for (size_t i = 0; i < points.size(); ++i) {
        // A point that has not moved keeps its exact values, whatever the scale.
        if (points[i]->GetPosition() != ChartToPixels(curve, i)) {
            // An unmoved point must not get here: at a scale of 0.5, chart 101 stands at pixel 50,
            // which converts back to 100.
            const UI_POINT place = PixelsToChart(points[i]->GetPosition());
            curve.Temperature[i] = std::clamp(place.X, 0, kFanChartWidth);
            curve.Duty[i] = std::clamp(place.Y, 0, kFanChartHeight);
        }
    }
    return curve;
}

void CFanCurveContainer::SavePoints() {
    record_.Manual = GetPoints();
    record_.FanOff = fan_off_;
    record_.Variant = variant_;
    // Saving clears the mark in manual mode only; in another mode it stays as it was.
    modified_ = modified_ && mode_ != FAN_PROFILE_MANUAL;
    GetNode()->MarkDirty();
}

void CFanCurveContainer::RestorePoints() {
    if (mode_ != FAN_PROFILE_MANUAL) {
        return;
    }
    const std::span<CViewNode* const> points = GetPointNodes();
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->SetPosition(ChartToPixels(record_.Manual, i));
    }
    // The nodes now match the record, so its exact values survive. The call clears modified_ and
    // also stores the current fan_off_ and variant_.
    SavePoints();
}

// The box hangs below the pointer. Where it would reach past the screen's right or bottom edge it stays where it
// was, but its numbers still follow the point: a box showing a place the point has left would mislead.
void CFanCurveContainer::OnPointDragged(const CViewNode& point) {
    constexpr int kRoomRight = 115;
    // This is kBelowPointer plus kTooltipHeight, 32 + 25: on a screen 768 high the box stops
    // following from cursor y 711 on.
    constexpr int kRoomBelow = 57;
    constexpr int kBelowPointer = 32;
    constexpr int kTooltipWidth = 140;
    constexpr int kTooltipHeight = 25;
    GetNode()->MarkDirty();
    const CRootElement& root = CRootElement::GetInstance();
    const std::u16string text =
        Format(u"Temperature: %d°C\nFan Power Duty: %d%%", TemperatureAt(point.GetX()), DutyAt(point.GetY()));
    const CViewNode& cursor = *root.GetCursorNode();
    if (cursor.GetX() + kRoomRight >= root.GetScreenWidth() || cursor.GetY() + kRoomBelow >= root.GetScreenHeight()) {
        root.GetTooltip().ReplaceText(text);
        return;
    }
    root.GetTooltip().ShowAt({cursor.GetX(), cursor.GetY() + kBelowPointer}, kTooltipWidth, kTooltipHeight, text);
}

void CFanCurveContainer::OnPointerUp(const UI_POINTER_EVENT&) {
    // A place kept from this drag would make the layout ignore a point that reaches it in the
    // next.
    layout_->EndDrag();
    GetNode()->MarkDirty();
    CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    tooltip.GetNode()->SetPosition({0, 0});
    tooltip.GetNode()->SetSize(0, 0);
    tooltip.Hide();
    tooltip.GetNode()->MarkDirty();
    // Set before the report, so that the owner already finds it.
    modified_ = true;
    if (HasOwner()) {
        Report(CONTROL_ACTION_ACTIVATE);
    }
}

void CFanCurveContainer::Draw(COffscreenCanvas& canvas) {
    CControl::Draw(canvas);
    if (GetPointNodes().empty()) {
        return;
    }
    if (mode_ == FAN_PROFILE_MANUAL) {
        DrawCurve(canvas, record_.Manual, kSavedColor);
        // Drawn last, so that it covers the saved curve wherever the two agree.
        DrawCurve(canvas, GetPoints(), kLiveColor);
    } else if (const FAN_CURVE* curve = record_.CurveOf(mode_)) {
        DrawCurve(canvas, *curve, kPresetColor);
    }
}

void CFanCurveContainer::DrawCurve(COffscreenCanvas& canvas, const FAN_CURVE& curve, UINT32 color) const {
    const bool manual = mode_ == FAN_PROFILE_MANUAL;
    const UI_POINT far_corner{GetNode()->GetWidth() - offset_.X, content_node_->GetHeight() - offset_.Y};
    std::vector<UI_POINT> line = FanCurveLine(curve, manual ? 1 : 0, offset_, far_corner);
    // With no offset, a first point at (99, 180) and a bottom of 246, the line starts (0, 246),
    // (0, 180), (99, 180). The second corner becomes (99, 246), so the line runs along the bottom
    // and then straight up.
    if (manual && fan_off_) {
        // The fan stands still up to the first point.
        line[1] = {line[2].X, far_corner.Y};
    }
    canvas.DrawPolyline(line, color, kLineWidth);
}
