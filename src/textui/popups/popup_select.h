#pragma once

#include <vector>

#include "textui/popups/popup_window.h"
#include "textui/screen.h"

// A popup list from which one entry is chosen. It puts back what it covered.
class POPUP_SELECT : public POPUP_WINDOW {
public:
    enum class Outcome { kOpen, kChosen, kCancelled };

    // `selection` falls back to the first entry when it names none.
    POPUP_SELECT(std::optional<std::u16string> title, std::vector<std::u16string> entries, size_t selection);
    ~POPUP_SELECT() override;

    // Enter in an empty list counts as cancelled.
    Outcome GetOutcome() const { return outcome_; }
    size_t Selection() const { return selection_; }
    UINTN SelectionRow() const { return Row + 1 + selection_ - first_visible_; }

    // Swaps the selected entry with another; the selection stays on it.
    void MoveSelectedEntry(size_t position);

    void Draw() override;
    bool HandleAction(TextAction& action) override;

protected:
    explicit POPUP_SELECT(Style style);

    // Sizes the popup for the entries, the title and the legend.
    void SetEntries(std::vector<std::u16string> entries);
    void RestoreCoveredCells() const;

    // Moves to the nearest selectable entry in that direction, wrapping at the ends.
    void StepSelection(bool up);

    virtual bool IsSelectable(size_t) const { return true; }
    virtual void DrawEntry(size_t index, UINTN row) const;
    void DrawEntryText(size_t index, UINTN row, UINT8 attribute) const;
    bool HasScrollBar() const { return entries_.size() > VisibleRows(); }

    size_t selection_ = 0;
    Outcome outcome_ = Outcome::kOpen;

private:
    UINTN VisibleRows() const { return Height - 2; }
    void ScrollToSelection();

    std::vector<std::u16string> entries_;
    size_t first_visible_ = 0;
    SavedScreen saved_screen_ = SaveScreen();
};
