#include "ui/render/dirty_region.h"

void CDirtyRegion::Add(const UI_RECT& rect, const UI_RECT& screen) {
    UI_RECT merged = rect.Intersection(screen);
    if (merged.IsEmpty()) {
        return;
    }
    // Each rectangle that is swallowed makes the merged one grow, so the search starts over.
    const auto overlaps = [&](const UI_RECT& other) { return other.Overlaps(merged); };
    for (auto other = rects_.begin(); (other = std::find_if(rects_.begin(), rects_.end(), overlaps)) != rects_.end();) {
        if (other->Contains(merged)) {
            return;
        }
        merged = merged.Union(*other);
        rects_.erase(other);
    }
    if (rects_.size() == kMaxRects) {
        rects_.assign(1, screen);
    } else {
        rects_.push_back(merged);
    }
}
