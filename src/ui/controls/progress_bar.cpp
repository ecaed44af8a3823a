#include "ui/controls/progress_bar.h"

#include <algorithm>

#include "ui/theme.h"

namespace {

constexpr int kRim = 1;
constexpr UINT64 kWhole = 100;
constexpr UINT64 kWidestBar = 0x7FFF;  // Progress may exceed the total; the content node clips the bar.

}  // namespace

CProgressBar::CProgressBar(CViewNode* parent) : CControl(parent), bar_node_(CViewNode::Create(content_node_)) {
    GetNode()->SetBackgroundColor(theme::kTrack);
    background_colors_[VISUAL_DISABLED] = theme::kTextDisabled;
    bar_node_->SetPosition({kRim, kRim});
}

void CProgressBar::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    UpdateBar();
}

void CProgressBar::SetState(CONTROL_STATE state) {
    CControl::SetState(state);
    UpdateBar();
}

void CProgressBar::OnWidthChanged() {
    CControl::OnWidthChanged();
    UpdateBar();
}

void CProgressBar::OnHeightChanged() {
    CControl::OnHeightChanged();
    bar_node_->SetHeight(std::max(content_node_->GetHeight() - 2 * kRim, 0));
}

void CProgressBar::UpdateBar() {
    const auto done = static_cast<UINT64>(ReadIntegerValue(shown_value_, UI_VALUE_UINT32).value_or(0));
    const UINT64 percent = done * kWhole / (total_ != 0 ? total_ : kWhole);
    const auto track = static_cast<UINT64>(std::max(GetNode()->GetWidth() - 2 * kRim, 0));
    bar_node_->SetWidth(static_cast<int>(std::min(track * percent / kWhole, kWidestBar)));

    const UINT32 disabled_color = state_ == CONTROL_STATE_DISABLED ? background_colors_[VISUAL_DISABLED] : 0;
    bar_node_->SetBackgroundColor(disabled_color != 0 ? disabled_color : theme::kProgress);
}
