#pragma once

#include <span>
#include <vector>

#include "ui/geometry.h"

// The parts of the screen that must be composited again. Entries may be empty, where one was merged into another.
class CDirtyRegion {
public:
    // More separate rectangles than this become the whole screen.
    static constexpr size_t kMaxRects = 40;

    void Add(const UI_RECT& rect, const UI_RECT& screen);
    // Whether one entry already holds all of it; nothing is repainted in an empty area.
    bool Covers(const UI_RECT& rect) const;
    void Clear() { rects_.clear(); }
    std::span<const UI_RECT> GetRects() const { return rects_; }

private:
    std::vector<UI_RECT> rects_;
};
