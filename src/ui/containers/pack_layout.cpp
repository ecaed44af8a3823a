#include "ui/containers/pack_layout.h"

#include <algorithm>
#include <climits>

#include "ui/view_node.h"

namespace {

// When items are placed from the right.
constexpr int kRightMargin = 10;
constexpr int kLeftwardGap = 15;

UI_RECT AreaOf(const CViewNode& item) {
    return UI_RECT::FromSize(item.GetX(), item.GetY(), item.GetWidth(), item.GetHeight());
}

}  // namespace

void CPackLayout::Layout(CViewNode& node) {
    order_.assign(GetItems().begin(), GetItems().end());
    if (mode_ == PLACEMENT_FROM_BOTTOM_RIGHT) {
        std::ranges::reverse(order_);
    }
    taken_.clear();
    for (const CViewNode* item : order_) {
        if (item->IsLayoutExempt()) {
            taken_.push_back(AreaOf(*item));
        }
    }
    for (CViewNode* item : order_) {
        if (item->IsLayoutExempt()) {
            continue;
        }
        if (const UI_POINT place = FindPlace(node, *item, taken_); place != item->GetPosition()) {
            item->SetPosition(place);
        }
        taken_.push_back(AreaOf(*item));
    }
    content_height_ = MeasureContentHeight();
}

// Each step leaves an obstacle behind for good, because the spacings are never negative.
UI_POINT CPackLayout::FindPlace(const CViewNode& node, const CViewNode& item, std::span<const UI_RECT> taken) const {
    const int width = item.GetWidth();
    const int height = item.GetHeight();
    const bool leftwards = mode_ == PLACEMENT_FROM_BOTTOM_RIGHT;
    UI_POINT place = leftwards ? UI_POINT{node.GetWidth() - kRightMargin - width, node.GetHeight() - height}
                               : UI_POINT{margin_x_, margin_y_};
    for (;;) {
        const UI_RECT wanted = UI_RECT::FromSize(place.X, place.Y, width, height);
        const auto hit = std::ranges::find_if(taken, [&](const UI_RECT& area) { return area.Overlaps(wanted); });
        if (hit == taken.end()) {
            return place;
        }
        place.X = leftwards ? hit->Left - width - kLeftwardGap : hit->Right + std::max(spacing_x_, 0);
        if (leftwards ? place.X < 0 : place.X + width > node.GetWidth()) {
            place = {margin_x_, hit->Bottom + std::max(spacing_y_, 0)};
        }
    }
}

int CPackLayout::MeasureContentHeight() const {
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const CViewNode* item : GetItems()) {
        if (!item->IsVisible()) {
            break;
        }
        top = std::min(top, item->GetY());
        bottom = std::max(bottom, item->GetY() + item->GetHeight());
    }
    return bottom > top ? bottom - top + 2 * margin_y_ : 0;
}
