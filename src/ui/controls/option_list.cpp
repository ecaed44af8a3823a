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
#include "ui/watch.h"

namespace {

constexpr size_t kMostVisibleRows = 10;
constexpr int kRowTextX = 10;
// The box stands 3 pixels inside the node, and so do the top and the bottom of the rows' view.
constexpr int kInset = 3;
// The rows' view starts a pixel in from the node's left and is 4 pixels narrower than the node.
constexpr int kViewX = 1;
constexpr int kViewNarrowing = 4;
// The box's edges above and below the rows.
constexpr int kFrameHeight = 8;
constexpr UINT32 kFirstBorderColor = 0xFFFFFFFF;
constexpr UINT32 kFirstFillColor = 0xFF000000;

PER_STATE<UINT32> WithFallback(PER_STATE<UINT32> colors, const PER_STATE<UINT32>& fallback) {
    for (size_t state = 0; state < colors.size(); ++state) {
        colors[state] = colors[state] != 0 ? colors[state] : fallback[state];
    }
    return colors;
}

}  // namespace

// The box is drawn black with a white edge and keeps that look: the list's own state shows only in its rows.
// The rows' text is white, as the list's black needs, and the highlighted row takes the accent where the page gives no
// colours of its own: with the control's dark grey the rows could not be read, and without a focused colour the row
// that Enter would choose looks like every other.
COptionList::COptionList(CViewNode* parent) : CScrollingContainer(parent, UI_AXIS_VERTICAL) {
    inner_node_->SetAutoSize(false);
    inner_node_->SetAutoHeight(true);
    inner_node_->SetLayout<CLinearLayout>()->SetVertical(true);

    text_colors_[VISUAL_NORMAL] = theme::kText;
    text_colors_[VISUAL_FOCUSED] = text_colors_[VISUAL_HOVER_FOCUSED] = theme::kAccent;
    background_colors_[VISUAL_FOCUSED] = background_colors_[VISUAL_HOVER_FOCUSED] = theme::kAccentWash;
    SetBorderColor(kFirstBorderColor);
    SetFillColor(kFirstFillColor);
    CViewNode* node = GetNode();
    node->SetDrawFill(true);
    node->SetDrawBorder(true);
    node->SetDrawShadow(true);
    OnXChanged();
    OnYChanged();
}

void COptionList::OnXChanged() {
    scroll_view_->GetNode()->SetX(content_node_->GetX() + kViewX);
    inner_node_->SetX(content_node_->GetX() + kViewX);
}

void COptionList::OnYChanged() {
    inner_node_->SetY(content_node_->GetY());
    scroll_view_->GetNode()->SetY(content_node_->GetY() + kInset);
}

void COptionList::OnWidthChanged() {
    CControl::OnWidthChanged();
    const int width = content_node_->GetWidth() - kViewNarrowing;
    if (!inner_node_->GetAutoWidth()) {
        inner_node_->SetWidth(width);
    }
    scroll_view_->GetNode()->SetWidth(width);
}

void COptionList::OnHeightChanged() {
    CControl::OnHeightChanged();
    const int height = content_node_->GetHeight();
    if (!inner_node_->GetAutoHeight()) {
        inner_node_->SetHeight(height);
    }
    scroll_view_->GetNode()->SetHeight(height - 2 * kInset);
}

// A hover reset repaints a control in its normal look, which the list's box does not take.
void COptionList::OnHoverReset() {
    const UINT32 border = GetBorderColor();
    const UINT32 fill = GetFillColor();
    CControl::OnHoverReset();
    SetBorderColor(border);
    SetFillColor(fill);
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
        GetNode()->SetHeight(given_height_ + kFrameHeight);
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
        ApplyFont(row->GetTextElement());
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
    // An option without a text still needs a row to click on.
    row.SetShownValue(UI_VALUE::FromText(text.empty() ? u" " : text));
}

int COptionList::GetPreferredHeight(std::optional<int> limit) const {
    int height = kFrameHeight;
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
    const UINT64* option = value_kind_ == UI_VALUE_OPTION ? shown_value_.AsInteger() : nullptr;
    // An option's index is the value's low 16 bits, as the drop-down that shares the value reads it. A value that names
    // no option leaves the last choice: the chosen row is the one that the list opens on and goes back to on Esc.
    if (const size_t index = option ? static_cast<UINT16>(*option) : 0; option && index < rows_.size()) {
        selected_index_ = index;
        SetHighlight(selected_index_, highlight_lit_);
    }
}

void COptionList::ShowSelection() {
    SetHighlight(selected_index_, true);
    if (const auto edge = EdgeThatHides(highlight_index_)) {
        ScrollTo(inner_node_, RowText(highlight_index_), content_node_, GetScrollMargin(), *edge);
    }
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

const CViewNode* COptionList::RowText(size_t index) const {
    return rows_[index]->GetTextElement().GetNode();
}

int COptionList::GetScrollMargin() const {
    return ScaleY(kInset);
}

// A row counts as hidden by the viewport's edge that its text crosses.
std::optional<SCROLL_EDGE> COptionList::EdgeThatHides(size_t index) const {
    if (index >= rows_.size()) {
        return std::nullopt;
    }
    const CViewNode* text = RowText(index);
    const int top = text->GetAbsoluteY() - content_node_->GetAbsoluteY();
    if (top < 0) {
        return SCROLL_TO_START;
    }
    return top + text->GetHeight() > content_node_->GetHeight() ? std::optional(SCROLL_TO_END) : std::nullopt;
}

// The keys scroll only towards the edge that their move can cross.
void COptionList::MoveHighlight(size_t index, SCROLL_EDGE edge) {
    SetHighlight(index, true);
    if (EdgeThatHides(index) == edge) {
        scroll_view_->StopFling();
        AnimateScrollTo(inner_node_, RowText(index), content_node_, GetScrollMargin(), UI_AXIS_VERTICAL, edge);
    }
}

size_t COptionList::GetVisibleRows() const {
    return std::min(kMostVisibleRows, rows_.size());
}

void COptionList::PageUp() {
    if (highlight_index_ < 1) {
        return;
    }
    for (size_t index = highlight_index_ + 1; index-- > 0;) {
        if (EdgeThatHides(index) == SCROLL_TO_START) {
            MoveHighlight(index + 1 >= GetVisibleRows() ? index + 1 - GetVisibleRows() : 0, SCROLL_TO_START);
            return;
        }
    }
}

void COptionList::PageDown() {
    for (size_t index = highlight_index_; index < rows_.size(); ++index) {
        if (EdgeThatHides(index) == SCROLL_TO_END) {
            MoveHighlight(std::min(index + GetVisibleRows() - 1, rows_.size() - 1), SCROLL_TO_END);
            return;
        }
    }
}

// With no rows every index lies outside the list, which the steps below take as nothing to do.
bool COptionList::OnKey(SETUP_ACTION action) {
    const size_t last = rows_.empty() ? 0 : rows_.size() - 1;
    switch (action) {
    case SETUP_ACTION_SELECT:
        if (highlight_index_ < rows_.size()) {
            rows_[highlight_index_]->FireAction();
        }
        return true;
    case SETUP_ACTION_UP:
        MoveHighlight(highlight_index_ != 0 ? highlight_index_ - 1 : 0, SCROLL_TO_START);
        return true;
    case SETUP_ACTION_DOWN:
        if (highlight_index_ < rows_.size()) {
            MoveHighlight(std::min(highlight_index_ + 1, last), SCROLL_TO_END);
        }
        return true;
    case SETUP_ACTION_HOME:
        MoveHighlight(0, SCROLL_TO_START);
        return true;
    case SETUP_ACTION_END:
        MoveHighlight(last, SCROLL_TO_END);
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
        StepChoice(action == SETUP_ACTION_PLUS);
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
    gPopupChosenIndex = static_cast<UINT16>(index);
    if (gModalDialogActive) {
        gPopupChosen = true;
        CInputManager::GetInstance().EndModalLoop();
        return;
    }
    Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(index));
}

// The step chooses at once, also in the list of a closed drop-down, which is not focusable: the node is made
// focusable for the choice alone. It is given back the focusability that it had, where dropping it would leave a
// focusable list deaf to its keys and clicks from then on. The rows' highlight is left as it was.
void COptionList::StepChoice(bool next) {
    if (rows_.empty()) {
        return;
    }
    const size_t last = rows_.size() - 1;
    if (next) {
        highlight_index_ = highlight_index_ < last ? highlight_index_ + 1 : 0;
    } else {
        highlight_index_ = highlight_index_ >= 1 ? highlight_index_ - 1 : last;
    }
    selected_index_ = highlight_index_;
    // The owner may release the page from its callback.
    const KeepAlive keep_alive(GetNode());
    CViewNode* node = GetNode();
    const bool focusable = node->IsFocusable();
    node->SetFocusable(true);
    ChooseRow(highlight_index_);
    node->SetFocusable(focusable);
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
}

void COptionList::OnFocusLost() {
    CControl::OnFocusLost();
    SetHighlight(highlight_index_, false);
}
