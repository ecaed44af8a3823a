#include "textui/popups/popup_select.h"

#include <algorithm>

#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

// A border and a blank on either side of the entries.
constexpr UINTN kFrameColumns = 4;
constexpr UINTN kFrameRows = 2;
// A title sits on the top border between two blanks, with a corner and some line left on either side.
constexpr UINTN kTitleFrameColumns = 7;
// What is left of the screen around the widest and the longest list.
constexpr UINTN kScreenMarginColumns = 6;
constexpr UINTN kScreenMarginRows = 10;
// A title wider than the screen less this is cut to as many characters as the screen has columns less the other.
constexpr UINTN kLongTitleColumns = 12;
constexpr UINTN kKeptTitleCharacters = 9;

}  // namespace

POPUP_SELECT::POPUP_SELECT(std::optional<std::u16string> title, std::vector<std::u16string> entries, size_t selection)
    : selection_(selection < entries.size() ? selection : 0) {
    Title = std::move(title);
    SetEntries(std::move(entries));
}

POPUP_SELECT::POPUP_SELECT(Style style) : POPUP_WINDOW(style) {}

POPUP_SELECT::~POPUP_SELECT() {
    RestoreScreen(std::move(saved_screen_));
}

void POPUP_SELECT::SetEntries(std::vector<std::u16string> entries) {
    entries_ = std::move(entries);
    first_visible_ = 0;

    UINTN content = 0;
    for (const std::u16string& entry : entries_) {
        content = std::max(content, GetTextColumns(entry));
    }
    // Only the entries are held to the screen: a box that the title or the legend makes wider than the screen is cut
    // to it when it is drawn.
    content = std::min(content, gScreenColumns - kScreenMarginColumns);
    if (Title) {
        if (GetTextColumns(*Title) > gScreenColumns - kLongTitleColumns) {
            Title->resize(gScreenColumns - kKeptTitleCharacters);
        }
        content = std::max(content, GetTextColumns(*Title) + kTitleFrameColumns);
    }
    if (Legend) {
        content = std::max(content, GetWidestLineColumns(*Legend) + kFrameColumns);
    }
    Height = std::min(entries_.size() + kFrameRows, gScreenRows - kScreenMarginRows);
    Width = content + kFrameColumns + (HasScrollBar() ? 1 : 0);
}

void POPUP_SELECT::RestoreCoveredCells() const {
    gActiveScreen = *saved_screen_;
    MarkRowsDirty(0, gScreenRows - 1);
}

void POPUP_SELECT::MoveSelectedEntry(size_t position) {
    std::swap(entries_[selection_], entries_[position]);
    selection_ = position;
}

void POPUP_SELECT::Draw() {
    POPUP_WINDOW::Draw();
    ScrollToSelection();
    for (UINTN i = 0; i < VisibleRows(); ++i) {
        DrawEntry(first_visible_ + i, Row + 1 + i);
    }
    if (HasScrollBar()) {
        const auto thumb_row = [this](size_t entry) { return Row + 2 + VisibleRows() * entry / entries_.size(); };
        const UINTN bottom = Row + Height - 2;
        const UINTN thumb = std::min(thumb_row(first_visible_), bottom - 1);
        DrawScrollBar(Column + Width - 2, Row + 1, bottom, thumb,
                      std::max(thumb_row(first_visible_ + VisibleRows() - 1), thumb + 1), Attribute());
    }
}

void POPUP_SELECT::DrawEntry(size_t index, UINTN row) const {
    DrawEntryText(index, row, index == selection_ ? kHighlightAttribute : Attribute());
}

void POPUP_SELECT::DrawEntryText(size_t index, UINTN row, UINT8 attribute) const {
    DrawString(Column + 2, row, CutToWidth(entries_[index], Width - kFrameColumns - (HasScrollBar() ? 1 : 0)),
               attribute);
}

// A step down scrolls by one entry; a jump puts the selection at the top, where a full page is left below it.
void POPUP_SELECT::ScrollToSelection() {
    const size_t end = first_visible_ + VisibleRows();
    if (!HasScrollBar() || (selection_ >= first_visible_ && selection_ < end)) {
        return;
    }
    const bool at_top =
        selection_ < first_visible_ || (selection_ > end && selection_ + VisibleRows() < entries_.size());
    first_visible_ = at_top ? selection_ : selection_ + 1 - VisibleRows();
}

void POPUP_SELECT::StepSelection(bool up) {
    const size_t count = entries_.size();
    for (size_t distance = 1; distance <= count; ++distance) {
        const size_t index = (selection_ + (up ? count - distance : distance)) % count;
        if (IsSelectable(index)) {
            selection_ = index;
            return;
        }
    }
}

bool POPUP_SELECT::HandleAction(TextAction& action) {
    const size_t page = SaturatingSub(VisibleRows(), 1);
    switch (const SETUP_ACTION command = action.KeyCommand()) {
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
        StepSelection(command == SETUP_ACTION_UP);
        break;
    case SETUP_ACTION_PAGE_UP:
        selection_ = SaturatingSub(selection_, page);
        break;
    case SETUP_ACTION_PAGE_DOWN:
        selection_ = std::min(selection_ + page, SaturatingSub(entries_.size(), 1));
        break;
    case SETUP_ACTION_SELECT:
        outcome_ = entries_.empty() ? Outcome::kCancelled : Outcome::kChosen;
        break;
    case SETUP_ACTION_ESCAPE:
        outcome_ = Outcome::kCancelled;
        break;
    default:
        break;
    }
    return action.Key() != nullptr;
}
