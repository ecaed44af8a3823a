#include "ui/controls/separator_line.h"

#include <SkCanvas.h>
#include <SkGradientShader.h>

namespace {

void DrawFading(COffscreenCanvas& canvas, int center_x, int radius, SkColor inner, SkColor outer) {
    const SkColor colors[] = {inner, outer};
    // The gradient's centre sits on a whole pixel row.
    const int middle = canvas.Height() / 2;
    const SkPoint center = SkPoint::Make(SkIntToScalar(center_x), SkIntToScalar(middle));
    SkPaint paint;
    paint.setColor(inner);
    if (radius > 0) {
        paint.setShader(
            SkGradientShader::MakeRadial(center, SkIntToScalar(radius), colors, nullptr, 2, SkShader::kClamp_TileMode));
    }
    canvas.Skia().drawPaint(paint);
}

}  // namespace

void CSeparatorLine::Draw(COffscreenCanvas& canvas) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    const UINT32 color = GetNode()->GetColor();
    switch (style_) {
    case LINE_HAIRLINE:
        canvas.FillRect(
            axis_ == UI_AXIS_HORIZONTAL ? UI_RECT{0, height - 1, width, height} : UI_RECT{width - 1, 0, width, height},
            color);
        break;
    case LINE_SOLID:
        canvas.FillRect({0, 0, width, height}, color);
        break;
    case LINE_FADE_LEFT:
        DrawFading(canvas, width, width, color, SK_ColorTRANSPARENT);
        break;
    case LINE_FADE_RIGHT:
        DrawFading(canvas, 0, width, color, SkColorSetA(color, 0));
        break;
    case LINE_FADE_BOTH:
        DrawFading(canvas, width / 2, width / 2, color, SK_ColorTRANSPARENT);
        break;
    }
}
