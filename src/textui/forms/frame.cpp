#include "textui/forms/frame.h"

#include <algorithm>

#include "engine/hooks.h"
#include "textui/drawing.h"
#include "textui/forms/application.h"
#include "textui/forms/controls/control_types.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

TEXT_FRAME::TEXT_FRAME(TEXT_APPLICATION& application)
    : application_(application), layout_(GetFrameLayout(FrameKind::kControls)), colors_(GetControlColors()) {
    colors_.TextBackground = colors_.SelectedBackground = colors_.Background = layout_.Background;
}

void TEXT_FRAME::AddControl(const CONTROL_INFO& record) {
    if (std::unique_ptr<FORM_CONTROL> control = CreateFormControl({record, application_, colors_})) {
        control->SetPosition(layout_.Left + gControlIndent, layout_.Top);
        control->SetDimensions(layout_.Width - gControlIndent - 2, 1);
        controls_.push_back(std::move(control));
    }
}

bool TEXT_FRAME::FocusFrameControl(size_t index) {
    if (index >= controls_.size() || !controls_[index]->SetFocus(true)) {
        return false;
    }
    if (focus_ != index) {
        DropFocus();
        focus_ = index;
    }
    return true;
}

void TEXT_FRAME::FocusQuestion(EFI_QUESTION_ID question) {
    for (size_t index = 0; index < controls_.size(); ++index) {
        if (controls_[index]->Record().QuestionId == question && FocusFrameControl(index)) {
            return;
        }
    }
}

void TEXT_FRAME::ResetFocus() {
    DropFocus();
    first_ = 0;
    UpdateFrameScroll();
}

void TEXT_FRAME::DropFocus() {
    if (focus_) {
        FocusedControl()->SetFocus(false);
        focus_.reset();
    }
}

UINTN TEXT_FRAME::RowsBefore(size_t index) const {
    UINTN rows = 0;
    for (size_t i = 0; i < index; ++i) {
        rows += controls_[i]->Height;
    }
    return rows;
}

// A control that is taller than the frame is clipped, so that paging can always get past it.
void TEXT_FRAME::MeasureControls() {
    for (const std::unique_ptr<FORM_CONTROL>& control : controls_) {
        control->Height = control->IsShown() ? std::clamp<UINTN>(control->GetControlHeight(), 1, UsableRows()) : 0;
    }
}

TEXT_FRAME::Direction TEXT_FRAME::Opposite(Direction direction) {
    return direction == Direction::kUp ? Direction::kDown : Direction::kUp;
}

std::optional<size_t> TEXT_FRAME::Neighbour(size_t index, Direction direction) const {
    if (index == FrameEdge(direction)) {
        return std::nullopt;
    }
    return direction == Direction::kUp ? index - 1 : index + 1;
}

std::optional<size_t> TEXT_FRAME::FindShown(std::optional<size_t> start, Direction direction) const {
    while (start && controls_[*start]->Height == 0) {
        start = Neighbour(*start, direction);
    }
    return start;
}

void TEXT_FRAME::FindVisibleRange(size_t anchor, Direction direction) {
    size_t bound = anchor;
    UINTN rows = 0;
    for (std::optional<size_t> index = anchor; index; index = Neighbour(*index, direction)) {
        rows += controls_[*index]->Height;
        if (rows > UsableRows()) {
            break;
        }
        bound = *index;
    }
    first_ = std::min(anchor, bound);
    last_ = std::max(anchor, bound);
}

bool TEXT_FRAME::FocusWithinRange(std::optional<size_t> start, Direction direction) {
    for (std::optional<size_t> index = start; index && *index >= first_ && *index <= last_;
         index = Neighbour(*index, direction)) {
        if (FocusFrameControl(*index)) {
            return true;
        }
    }
    return false;
}

// Follows the conditions and heights as they are now, keeping the focus on a usable control in view.
void TEXT_FRAME::UpdateFrameScroll() {
    if (controls_.empty()) {
        return;
    }
    MeasureControls();
    if (focus_ && !FocusedControl()->SetFocus(true)) {
        DropFocus();
    }
    const bool everything_fits = RowsBefore(controls_.size()) <= UsableRows();
    FindVisibleRange(everything_fits ? 0 : std::min(first_, focus_.value_or(first_)), Direction::kDown);
    if (!focus_) {
        FocusWithinRange(first_, Direction::kDown);
    } else if (*focus_ > last_) {
        FindVisibleRange(*focus_, Direction::kUp);
    }
}

// Within the visible range first; at its edge the range scrolls by one control; past the frame's end it wraps.
void TEXT_FRAME::MoveFrameFocus(Direction direction) {
    if (focus_ && FocusWithinRange(Neighbour(*focus_, direction), direction)) {
        return;
    }
    if (const std::optional<size_t> next = FindShown(Neighbour(RangeEdge(direction), direction), direction)) {
        FindVisibleRange(*next, Opposite(direction));
        FocusFrameControl(*next);
    } else {
        FindVisibleRange(FrameEdge(Opposite(direction)), direction);
        FocusWithinRange(RangeEdge(Opposite(direction)), direction);
    }
    if (focus_ && (*focus_ < first_ || *focus_ > last_)) {
        DropFocus();
    }
}

// False when the range was at that end already, and only the focus has moved.
bool TEXT_FRAME::TurnPage(Direction direction) {
    const std::optional<size_t> next = Neighbour(RangeEdge(direction), direction);
    if (next) {
        FindVisibleRange(*next, direction);
        if (RangeEdge(direction) == FrameEdge(direction)) {
            FindVisibleRange(FrameEdge(direction), Opposite(direction));  // The page at the end is a full one.
        }
    }
    if (!FocusWithinRange(RangeEdge(direction), Opposite(direction))) {
        DropFocus();
    }
    return next.has_value();
}

bool TEXT_FRAME::Navigate(SETUP_ACTION command) {
    const bool upward = command == SETUP_ACTION_UP || command == SETUP_ACTION_PAGE_UP || command == SETUP_ACTION_HOME;
    const Direction direction = upward ? Direction::kUp : Direction::kDown;
    switch (command) {
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
        MoveFrameFocus(direction);
        return true;
    case SETUP_ACTION_PAGE_UP:
    case SETUP_ACTION_PAGE_DOWN:
        TurnPage(direction);
        return true;
    case SETUP_ACTION_HOME:
    case SETUP_ACTION_END:
        while (TurnPage(direction)) {
        }
        return true;
    default:
        return false;
    }
}

bool TEXT_FRAME::HandleAction(TextAction& action) {
    if (action.Ticks()) {
        bool handled = false;
        for (const std::unique_ptr<FORM_CONTROL>& control : controls_) {
            handled |= control->HandleAction(action);
        }
        return handled;
    }
    if (!action.Key() || controls_.empty()) {
        return false;
    }

    // A control may run a modal loop, which reuses the reader's action.
    const TextAction key = action;
    if (focus_ && FocusedControl()->HandleAction(action)) {
        return true;
    }
    action = key;
    const SETUP_ACTION command = key.KeyCommand();
    if ((command != SETUP_ACTION_NONE || application_.IsFrameHotKey(key)) && application_.CurrentPageIsInconsistent()) {
        action.Clear();
        return true;
    }
    return Navigate(command);
}

void TEXT_FRAME::Draw() {
    if (IsEditing()) {
        FocusedControl()->Draw();
        return;
    }
    // The bar's column too: the screen is shared by all pages, and another page's bar would stay beside this one.
    for (UINTN i = 0; i < UsableRows(); ++i) {
        DrawRepeated(layout_.Left, layout_.Top + i, u' ', layout_.Width + 1, layout_.Foreground | layout_.Background);
    }
    UpdateFrameScroll();
    UINTN row = layout_.Top;
    for (size_t index = first_; index <= last_ && index < controls_.size(); ++index) {
        controls_[index]->Row = row;
        controls_[index]->Draw();
        row += controls_[index]->Height;
    }
    DrawFrameScrollBar();
    MarkRowsDirty(layout_.Top, layout_.Top + layout_.Height);
}

void TEXT_FRAME::DrawFrameScrollBar() const {
    const UINTN total = RowsBefore(controls_.size());
    if (controls_.size() < 2 || total < layout_.Height) {
        return;
    }
    // Rows of the bar, counted from its upper arrow. The thumb lies strictly between `start` and `end`.
    const UINTN lower_arrow = UsableRows() - 1;
    const bool one_row_hidden = total == layout_.Height;
    const UINTN scale = one_row_hidden ? total + 1 : total;
    const UINTN above = RowsBefore(first_);
    UINTN length = UsableRows() * lower_arrow / scale;
    UINTN start = UsableRows() * above / scale;
    UINTN end = UsableRows() * RowsBefore(last_) / scale;
    const bool reaches_last_shown = !FindShown(Neighbour(last_, Direction::kDown), Direction::kDown);
    // With a single row hidden the scaled start would not move: the thumb moves by that row instead.
    if (one_row_hidden && (reaches_last_shown || (first_ > 0 && start == 0))) {
        start = above;
        end = start + length + 1;
    }
    // A thumb of no length, or in a range too short for one, is one row.
    if (length == 0 || end - start < 2) {
        length = 1;
    }
    // The thumb is `length` rows from start + 1 on, and never on the lower arrow, also when it was moved by the hidden
    // row of a tall first control.
    start = std::min(start, SaturatingSub(lower_arrow, length + 1));

    const UINTN thumb = layout_.Top + start + 1;
    DrawScrollBar(layout_.Left + layout_.Width, layout_.Top, layout_.Top + lower_arrow, thumb, thumb + length,
                  kScrollBarAttribute);
}
