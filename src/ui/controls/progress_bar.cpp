/*
 * Draws progress as a child node whose width follows the shown value, inset by a rim on each side.
 * Value, state and width changes all end in UpdateBar, which recomputes the width from scratch.
 * The total is read only there, so it must be set before the value it belongs to.
 */
#include "ui/controls/progress_bar.h"

#include <algorithm>

namespace {

constexpr int kRim = 1;
constexpr UINT32 kTrackColor = 0xFFFFFFFF;
constexpr UINT32 kBarColor = 0xFFF08040;
constexpr UINT64 kWhole = 100;
constexpr UINT64 kWidestBar = 0x7FFF;  // Progress may exceed the total; the content node clips the bar.

}  // namespace

CProgressBar::CProgressBar(CViewNode* parent) : CControl(parent), bar_node_(CViewNode::Create(content_node_)) {
    GetNode()->SetBackgroundColor(kTrackColor);
    bar_node_->SetPosition({kRim, kRim});
}

// The page's background colour is the bar's until the next value.
void CProgressBar::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    if (background_colors_[VISUAL_NORMAL] != 0) {
        bar_node_->SetBackgroundColor(background_colors_[VISUAL_NORMAL]);
    }
}

void CProgressBar::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    UpdateBar();
    if (!shown_value_.IsEmpty()) {
        bar_node_->SetVisible(true);
        bar_node_->SetBackgroundColor(kBarColor);
    }
}

// Only a disabled colour that the page gave turns the bar.
void CProgressBar::SetState(CONTROL_STATE state) {
    CControl::SetState(state);
    UpdateBar();
    if (state_ == CONTROL_STATE_DISABLED && background_colors_[VISUAL_DISABLED] != 0) {
        bar_node_->SetBackgroundColor(background_colors_[VISUAL_DISABLED]);
    }
}

void CProgressBar::OnWidthChanged() {
    CControl::OnWidthChanged();
    UpdateBar();
}

void CProgressBar::OnHeightChanged() {
    CControl::OnHeightChanged();
    bar_node_->SetHeight(std::max(content_node_->GetHeight() - 2 * kRim, 0));
}

// Works in whole percent, rounded down. With a total of 200, a value of 50 gives 25 percent, and a
// node 202 wide has a track of 200, so the bar is 50 wide. An unreadable value counts as 0.
void CProgressBar::UpdateBar() {
    const auto done = static_cast<UINT64>(ReadIntegerValue(shown_value_, UI_VALUE_UINT32).value_or(0));
    // In 64 bits a 32-bit value times 100 cannot overflow.
    const UINT64 percent = done * kWhole / (total_ != 0 ? total_ : kWhole);
    const auto track = static_cast<UINT64>(std::max(GetNode()->GetWidth() - 2 * kRim, 0));
    bar_node_->SetWidth(static_cast<int>(std::min(track * percent / kWhole, kWidestBar)));
}
