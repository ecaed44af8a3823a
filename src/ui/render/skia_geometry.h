#pragma once

#include <SkPoint.h>
#include <SkRect.h>

#include "ui/geometry.h"

inline SkRect ToSkRect(const UI_RECT& rect) {
    return SkRect::Make(SkIRect::MakeLTRB(rect.Left, rect.Top, rect.Right, rect.Bottom));
}

inline SkPoint ToSkPoint(UI_POINT point) {
    return {static_cast<float>(point.X), static_cast<float>(point.Y)};
}
