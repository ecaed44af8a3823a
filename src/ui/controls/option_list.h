#pragma once

#include <vector>

#include "ui/containers/scrolling_container.h"

class CListItem;

// Set while a message box, a popup list, an edit box or a progress box runs its modal loop. A row chosen in an option
// list then ends that loop and is left in gPopupChosenIndex, with gPopupChosen set, in place of a report to its owner.
inline bool gModalDialogActive = false;
inline UINT16 gPopupChosenIndex = 0;
inline bool gPopupChosen = false;

// The options of a question (UI_DATA_OPTIONS) as a scrolling list; its value is the index of the chosen one. A choice
// reports CONTROL_ACTION_ACTIVATE with the index, and Esc CONTROL_ACTION_CLOSE. Both need a focusable node.
class COptionList final : public CScrollingContainer {
public:
    explicit COptionList(CViewNode* parent);

    size_t GetOptionCount() const { return rows_.size(); }
    size_t GetHighlightIndex() const { return highlight_index_; }
    CListItem& GetRow(size_t index) const { return *rows_[index]; }

    // For the owner of a list that never has the focus itself: lights the chosen row and scrolls it into view.
    void ShowSelection();
    void HideSelection() { SetHighlight(selected_index_, false); }
    // The height that shows up to ten rows, or as many whole rows as fit into `limit`.
    int GetPreferredHeight(std::optional<int> limit = std::nullopt) const;

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetData(UI_DATA data) override;
    void SetShownValue(UI_VALUE value) override;

    void OnXChanged() override;
    void OnYChanged() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnHoverReset() override;
    void OnClick(const UI_POINTER_EVENT&) override {}
    void OnClickElsewhere(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;

private:
    UINT32* FindColor(UI_ATTR_ID id);
    void SetRowCount(size_t count);
    void FillRow(CListItem& row, std::u16string_view text) const;

    void SetHighlight(size_t index, bool lit);
    void LightRow(size_t index);
    void MoveHighlight(size_t index, SCROLL_EDGE edge);
    // A row stands where its text does.
    const CViewNode* RowText(size_t index) const;
    int GetScrollMargin() const;
    std::optional<SCROLL_EDGE> EdgeThatHides(size_t index) const;
    // The rows that size the list, and so make a page.
    size_t GetVisibleRows() const;
    void PageUp();
    void PageDown();

    void ChooseRow(size_t index);
    void StepChoice(bool next);
    void ReportClose();

    std::vector<CListItem*> rows_;
    size_t selected_index_ = 0;
    size_t highlight_index_ = 0;
    size_t lit_index_ = 0;
    bool highlight_lit_ = false;
    // Entries that are 0 fall back to the list's own colours.
    PER_STATE<UINT32> row_text_colors_{};
    PER_STATE<UINT32> row_background_colors_{};
    bool auto_height_ = true;
    int given_height_ = 0;
    bool close_on_click_elsewhere_ = false;
    bool has_status_option_ = false;
};
