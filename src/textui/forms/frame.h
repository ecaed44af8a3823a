#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "textui/forms/controls/form_control.h"
#include "textui/forms/frame_layout.h"

// The scrolling frame that holds a page's controls, and the focus among them.
class TEXT_FRAME : public TEXT_OBJECT {
public:
    explicit TEXT_FRAME(TEXT_APPLICATION& application);

    // A record that no control class can show is left out.
    void AddControl(const CONTROL_INFO& record);

    std::optional<size_t> FocusIndex() const { return focus_; }
    FORM_CONTROL* FocusedControl() const { return focus_ ? controls_[*focus_].get() : nullptr; }
    bool IsEditing() const { return focus_ && FocusedControl()->IsEditing(); }

    // False, with the focus where it was, when the control refuses it.
    bool FocusFrameControl(size_t index);
    void FocusQuestion(EFI_QUESTION_ID question);

    // To the top of the page, and the first control that takes the focus.
    void ResetFocus();

    void Draw() override;
    bool HandleAction(TextAction& action) override;

private:
    enum class Direction { kUp, kDown };

    // The frame's last row stays free.
    UINTN UsableRows() const { return layout_.Height - 1; }
    UINTN RowsBefore(size_t index) const;
    void MeasureControls();

    // The controls that fit when `anchor` is the first (kDown) or the last (kUp) of them.
    void FindVisibleRange(size_t anchor, Direction direction);
    std::optional<size_t> Neighbour(size_t index, Direction direction) const;
    std::optional<size_t> FindShown(std::optional<size_t> start, Direction direction) const;
    size_t RangeEdge(Direction direction) const { return direction == Direction::kUp ? first_ : last_; }
    size_t FrameEdge(Direction direction) const { return direction == Direction::kUp ? 0 : controls_.size() - 1; }
    static Direction Opposite(Direction direction);

    // Offers the focus to the visible controls from `start` on.
    bool FocusWithinRange(std::optional<size_t> start, Direction direction);
    void DropFocus();
    void UpdateFrameScroll();
    void MoveFrameFocus(Direction direction);
    bool TurnPage(Direction direction);
    bool Navigate(SETUP_ACTION command);
    void DrawFrameScrollBar() const;

    TEXT_APPLICATION& application_;
    FRAME_LAYOUT layout_;
    CONTROL_COLORS colors_;
    std::vector<std::unique_ptr<FORM_CONTROL>> controls_;  // One that is not shown is 0 rows high.
    std::optional<size_t> focus_;
    size_t first_ = 0;  // The visible range, inclusive.
    size_t last_ = 0;
};
