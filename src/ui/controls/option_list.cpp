#include "ui/controls/option_list.h"

#include <algorithm>

#include "ui/containers/linear_layout.h"
#include "ui/containers/scroll_view.h"
#include "ui/controls/list_item.h"
#include "ui/controls/option_text.h"
#include "ui/input/input_manager.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

constexpr size_t kMostVisibleRows = 10;
constexpr int kPaddingX = 2;
constexpr int kPaddingY = 4;
constexpr int kRowTextX = 10;
constexpr int kRowTextInsetY = 3;

PER_STATE<UINT32> WithFallback(PER_STATE<UINT32> colors, const PER_STATE<UINT32>& fallback) {
    for (size_t state = 0; state < colors.size(); ++state) {
        colors[state] = colors[state] != 0 ? colors[state] : fallback[state];
    }
    return colors;
}

}  // namespace

COptionList::COptionList(CViewNode* parent) : CScrollingContainer(parent, UI_AXIS_VERTICAL) {
    inner_node_->SetAutoSize(false);
    inner_node_->SetAutoHeight(true);
    inner_node_->SetLayout<CLinearLayout>()->SetVertical(true);
    SetPadding(kPaddingX, kPaddingY);

    text_colors_ = {theme::kText, theme::kAccent, theme::kTextDisabled, theme::kText, theme::kAccentBright};
    background_colors_ = {0, theme::kAccentWash, 0, theme::kHoverWash, theme::kAccentWashBright};
    border_colors_ = {theme::kOutline, theme::kOutlineHover};
    fill_colors_ = {theme::kPopup};
    CControl::UpdateVisualState();
    SetInset(0);
    SetCornerRadius(theme::kCornerRadius);
    GetNode()->SetDrawFill(true);
    GetNode()->SetDrawBorder(true);
}

void COptionList::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_HEIGHT) {
            given_height_ = attribute.Int();
        } else if (attribute.Id == UI_ATTR_LIST_AUTO_HEIGHT) {
            auto_height_ = attribute.Flag();
        } else if (attribute.Id == UI_ATTR_CLOSE_ON_CLICK_ELSEWHERE) {
            close_on_click_elsewhere_ = attribute.Flag();
        } else if (UINT32* color = FindColor(attribute.Id)) {
            *color = attribute.Color();
        }
    }
    CControl::UpdateVisualState();
}

// Both runs of ids alternate between the text and the background, state by state.
UINT32* COptionList::FindColor(UI_ATTR_ID id) {
    constexpr VISUAL_STATE kStates[] = {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVER, VISUAL_HOVER_FOCUSED};
    if (id >= UI_ATTR_LIST_TEXT_COLOR && id <= UI_ATTR_LIST_HOVER_BACKGROUND_COLOR) {
        const UINT32 offset = id - UI_ATTR_LIST_TEXT_COLOR;
        return &(offset % 2 == 0 ? text_colors_ : background_colors_)[kStates[offset / 2]];
    }
    if (id >= UI_ATTR_ROW_TEXT_COLOR && id <= UI_ATTR_ROW_HOVER_FOCUSED_BACKGROUND_COLOR) {
        const UINT32 offset = id - UI_ATTR_ROW_TEXT_COLOR;
        return &(offset % 2 == 0 ? row_text_colors_ : row_background_colors_)[kStates[offset / 2]];
    }
    return nullptr;
}

void COptionList::SetData(UI_DATA data) {
    CControl::SetData(std::move(data));
    const auto* options = std::get_if<UI_DATA_OPTIONS>(&data_);
    if (!options) {
        return;
    }
    has_status_option_ = HasStatusOption(options->Rows);
    SetRowCount(options->Rows.size() - (has_status_option_ ? 1 : 0));
    for (size_t index = 0; index < rows_.size(); ++index) {
        FillRow(*rows_[index], options->Rows[index]);
    }
    if (!auto_height_) {
        GetNode()->SetHeight(given_height_ + 2 * kPaddingY);
    } else if (!rows_.empty()) {
        GetNode()->SetHeight(GetPreferredHeight());
    }
}

void COptionList::SetRowCount(size_t count) {
    while (rows_.size() > count) {
        rows_.back()->GetNode()->RemoveFromParent();
        rows_.pop_back();
    }
    while (rows_.size() < count) {
        auto* row = CreateElement<CListItem>(inner_node_, inner_node_->GetWidth());
        row->SetValueKind(UI_VALUE_STRING);
        row->SetDelegate([this](size_t index) { ChooseRow(index); }, rows_.size());
        row->GetTextElement().GetNode()->SetX(kRowTextX);
        row->GetTextElement().SetInset(0, ScaleY(kRowTextInsetY));
        row->GetTextElement().SetVerticalAlignment(UI_ALIGN_CENTER);
        rows_.push_back(row);
    }
    const size_t last = count != 0 ? count - 1 : 0;
    selected_index_ = std::min(selected_index_, last);
    SetHighlight(std::min(highlight_index_, last), highlight_lit_);
}

void COptionList::FillRow(CListItem& row, std::u16string_view text) const {
    PER_STATE<UINT32> text_colors = WithFallback(row_text_colors_, text_colors_);
    PER_STATE<UINT32> background_colors = WithFallback(row_background_colors_, background_colors_);
    if (const auto colored = ParseColoredOptionText(text)) {
        text = colored->Text;
        text_colors[VISUAL_NORMAL] = colored->TextColor;
        background_colors[VISUAL_NORMAL] = colored->BackgroundColor;
    }
    row.SetColors(text_colors, background_colors);
    row.GetNode()->SetWidth(inner_node_->GetWidth());
    // The text stands in from the row's left edge, so it is that much narrower than the row.
    row.GetTextElement().GetNode()->SetWidth(inner_node_->GetWidth() - kRowTextX);
    ApplyFont(row.GetTextElement());
    // An option without a text still needs a row to click on.
    row.SetShownValue(UI_VALUE::FromText(text.empty() ? u" " : text));
}

int COptionList::GetPreferredHeight(std::optional<int> limit) const {
    int height = 2 * kPaddingY;
    for (size_t index = 0; index < std::min(rows_.size(), kMostVisibleRows); ++index) {
        const int taller = height + rows_[index]->GetNode()->GetHeight();
        if (index != 0 && limit && taller > *limit) {
            break;
        }
        height = taller;
    }
    return height;
}

void COptionList::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    const UINT64* index = shown_value_.AsInteger();
    if (index && value_kind_ == UI_VALUE_OPTION && *index < rows_.size()) {
        selected_index_ = *index;
        SetHighlight(selected_index_, highlight_lit_);
        RevealHighlight();
    }
}

void COptionList::ShowSelection() {
    SetHighlight(selected_index_, true);
    RevealHighlight();
}

void COptionList::SetHighlight(size_t index, bool lit) {
    highlight_index_ = index;
    highlight_lit_ = lit;
    LightRow(index);
}

// One row at most shows the highlight, even when it is not the highlighted one (after Esc).
void COptionList::LightRow(size_t index) {
    if (lit_index_ < rows_.size()) {
        rows_[lit_index_]->SetLit(false);
    }
    lit_index_ = index;
    if (index < rows_.size()) {
        rows_[index]->SetLit(highlight_lit_);
    }
}

void COptionList::MoveHighlight(size_t index) {
    SetHighlight(index, true);
    if (const auto edge = EdgeThatHides(index)) {
        scroll_view_->StopFling();
        AnimateScrollTo(inner_node_, rows_[index]->GetNode(), content_node_, 0, UI_AXIS_VERTICAL, *edge);
    }
}

void COptionList::RevealHighlight() {
    if (const auto edge = EdgeThatHides(highlight_index_)) {
        ScrollTo(inner_node_, rows_[highlight_index_]->GetNode(), content_node_, 0, *edge);
    }
}

std::optional<SCROLL_EDGE> COptionList::EdgeThatHides(size_t index) const {
    return index < rows_.size() ? scroll_view_->FindHidingEdge(rows_[index]->GetNode()) : std::nullopt;
}

size_t COptionList::GetRowsPerPage() const {
    const int row_height = std::max(rows_.front()->GetNode()->GetHeight(), 1);
    return std::clamp<size_t>(static_cast<size_t>(content_node_->GetHeight() / row_height), 1, kMostVisibleRows);
}

void COptionList::PageUp() {
    for (size_t index = highlight_index_ + 1; index-- > 0;) {
        if (EdgeThatHides(index) == SCROLL_TO_START) {
            MoveHighlight(index - std::min(index, GetRowsPerPage() - 1));
            return;
        }
    }
}

void COptionList::PageDown() {
    for (size_t index = highlight_index_; index < rows_.size(); ++index) {
        if (EdgeThatHides(index) == SCROLL_TO_END) {
            MoveHighlight(std::min(index + GetRowsPerPage(), rows_.size()) - 1);
            return;
        }
    }
}

// With no rows every index lies outside the list, which the steps below take as nothing to do.
bool COptionList::OnKey(SETUP_ACTION action) {
    const size_t last = rows_.empty() ? 0 : rows_.size() - 1;
    switch (action) {
    case SETUP_ACTION_SELECT:
        ChooseRow(highlight_index_);
        return true;
    case SETUP_ACTION_UP:
        MoveHighlight(highlight_index_ != 0 ? highlight_index_ - 1 : 0);
        return true;
    case SETUP_ACTION_DOWN:
        MoveHighlight(std::min(highlight_index_ + 1, last));
        return true;
    case SETUP_ACTION_HOME:
    case SETUP_ACTION_END:
        MoveHighlight(action == SETUP_ACTION_HOME ? 0 : last);
        return true;
    // A status question is a pair of rows, which has no pages.
    case SETUP_ACTION_PAGE_UP:
        if (!has_status_option_) {
            PageUp();
        }
        return true;
    case SETUP_ACTION_PAGE_DOWN:
        if (!has_status_option_) {
            PageDown();
        }
        return true;
    case SETUP_ACTION_PLUS:
    case SETUP_ACTION_MINUS:
        ChooseNeighbor(action == SETUP_ACTION_PLUS);
        return true;
    // The chosen row shows the highlight again, while the keys go on from the row that had it.
    case SETUP_ACTION_ESCAPE:
        ReportClose();
        LightRow(selected_index_);
        return true;
    case SETUP_ACTION_TAB:
        return CControl::OnKey(action);
    default:
        return false;
    }
}

void COptionList::ChooseRow(size_t index) {
    if (index >= rows_.size() || !HasCallback() || !GetNode()->IsFocusable()) {
        return;
    }
    SetHighlight(index, highlight_lit_);
    gPopupChosenIndex = static_cast<UINT16>(index);
    if (gModalDialogActive) {
        gPopupChosen = true;
        CInputManager::GetInstance().EndModalLoop();
        return;
    }
    Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(index));
}

// This also works in the list of a closed drop-down, which is not focusable.
void COptionList::ChooseNeighbor(bool next) {
    if (rows_.empty() || !HasCallback()) {
        return;
    }
    selected_index_ = (highlight_index_ + (next ? 1 : rows_.size() - 1)) % rows_.size();
    SetHighlight(selected_index_, highlight_lit_);
    RevealHighlight();
    Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(selected_index_));
}

void COptionList::ReportClose() {
    if (GetNode()->IsFocusable()) {
        Report(CONTROL_ACTION_CLOSE);
    }
}

void COptionList::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    const bool on_a_row = event.Hit && event.Hit->IsDescendantOf(GetNode());
    if (close_on_click_elsewhere_ && !on_a_row) {
        ReportClose();
    }
}

void COptionList::OnFocusGained() {
    CControl::OnFocusGained();
    SetHighlight(highlight_index_, true);
    UpdateVisualState();
}

void COptionList::OnFocusLost() {
    CControl::OnFocusLost();
    SetHighlight(highlight_index_, false);
    UpdateVisualState();
}
