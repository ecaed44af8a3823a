#include "ui/controls/chart.h"

#include <SkCanvas.h>
#include <SkPath.h>

#include "ui/containers/curve_point_layout.h"
#include "ui/image_cache.h"
#include "ui/image_ids.h"
#include "ui/render/skia_geometry.h"

namespace {

constexpr UINT32 kHistoryLineColor = 0x77FFFFFF;
constexpr int kHairline = 0;

}  // namespace

void CChart::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_WIDTH:
            samples_.resize(std::max(attribute.Int(), 0));
            break;
        case UI_ATTR_FAN_PROFILE:
            record_ = attribute.FanProfile() ? *attribute.FanProfile() : record_;
            break;
        case UI_ATTR_CURVE_OFFSET_X:
            offset_.X = attribute.Int();
            break;
        case UI_ATTR_CURVE_OFFSET_Y:
            offset_.Y = attribute.Int();
            break;
        case UI_ATTR_CHART_MODE:
            mode_ = attribute.ChartMode();
            break;
        case UI_ATTR_CURVE_COLOR:
            curve_color_ = attribute.Color();
            break;
        default:
            break;
        }
    }
    GetNode()->SetDrawBackgroundImage(true);
    GetNode()->MarkDirty();
}

void CChart::AppendSample(UINT16 sample) {
    if (!samples_.empty()) {
        samples_.erase(samples_.begin());
        samples_.push_back(sample);
        GetNode()->MarkDirty();
    }
}

void CChart::SetRecord(const FAN_PROFILE_RECORD& record) {
    record_ = record;
    GetNode()->MarkDirty();
}

void CChart::Draw(COffscreenCanvas& canvas) {
    CControl::Draw(canvas);
    mode_.Curve ? DrawCurve(canvas) : DrawHistory(canvas);
}

void CChart::DrawCurve(COffscreenCanvas& canvas) const {
    if (const FAN_CURVE* curve = record_.CurveOf(record_.Mode)) {
        // A Manual curve runs level up to its first inner point.
        const size_t first = record_.Mode == FAN_PROFILE_MANUAL ? 1 : 0;
        const UI_POINT far_corner{canvas.Width() - offset_.X, canvas.Height() - offset_.Y};
        // From the bottom of the left edge, a hairline and nothing under it: a chart of a curve is only its line.
        canvas.DrawPolyline(FanCurveLine(*curve, first, offset_, far_corner), curve_color_, kHairline);
    }
}

void CChart::DrawHistory(COffscreenCanvas& canvas) const {
    if (samples_.empty() || mode_.FullScale == 0) {
        return;
    }
    const int height = canvas.Height();
    std::vector<UI_POINT> line;
    for (const UINT16 sample : samples_) {
        line.push_back(
            {static_cast<int>(line.size()), height - height * std::min(sample, mode_.FullScale) / mode_.FullScale});
    }
    FillUnder(canvas, line, height);
    canvas.DrawPolyline(line, kHistoryLineColor, kHairline);
}

void CChart::FillUnder(COffscreenCanvas& canvas, std::span<const UI_POINT> line, int bottom) const {
    SkPath area;
    area.moveTo(ToSkPoint({line.front().X, bottom}));
    for (const UI_POINT point : line) {
        area.lineTo(ToSkPoint(point));
    }
    area.lineTo(ToSkPoint({line.back().X, bottom}));
    area.close();
    const SkAutoCanvasRestore restore(&canvas.Skia(), true);
    canvas.Skia().clipPath(area, SkRegion::kIntersect_Op, true);
    canvas.DrawImage(CImageCache::GetInstance().GetImage({image::kChartFill, image_refs_[VISUAL_NORMAL].Package}),
                     {0, 0, canvas.Width(), bottom});
}
