#include "ui/render/dirty_region.h"

#include <algorithm>

void CDirtyRegion::Add(const UI_RECT& rect, const UI_RECT& screen) {
    const UI_RECT area = rect.Intersection(screen);
    if (area.IsEmpty()) {
        return;
    }
    // The first entry that it touches takes it in, and then every later entry that touches the grown one. A swallowed
    // entry stays in its place, empty, and still counts towards the limit.
    const auto first = std::find_if(rects_.begin(), rects_.end(), [&](const UI_RECT& r) { return r.Overlaps(area); });
    if (first != rects_.end()) {
        *first = first->Union(area).Intersection(screen);
        for (auto later = first + 1; later != rects_.end(); ++later) {
            if (later->Overlaps(*first)) {
                *first = first->Union(*later);
                *later = {};
            }
        }
        return;
    }
    if (rects_.size() == kMaxRects) {
        rects_.assign(1, screen);
    } else {
        rects_.push_back(area);
    }
}

bool CDirtyRegion::Covers(const UI_RECT& rect) const {
    return rect.IsEmpty() || std::ranges::any_of(rects_, [&](const UI_RECT& r) { return r.Contains(rect); });
}
