#include "textui/popups/popup_edit.h"

#include <algorithm>

#include "platform/color_escape.h"
#include "textui/drawing.h"
#include "textui/text_cursor.h"
#include "textui/text_layout.h"

POPUP_EDIT::POPUP_EDIT(std::optional<std::u16string> title, const FieldText& text, bool masked)
    : text_(text), masked_(masked) {
    // A string question's prompt loses its colour escapes, a password's keeps them.
    Title = title && !masked ? std::optional(StripColorEscapes(*title)) : std::move(title);
    const UINTN wanted_width = std::max(GetTextColumns(Title.value_or(u"")), text_.MaxLength()) + 4;
    const UINTN title_rows = (wanted_width + MaxPopupWidth() - 1) / MaxPopupWidth();
    Width = std::min(wanted_width, MaxPopupWidth());
    Height = std::min(title_rows + InputRows() + 1, gScreenRows - 1);
}

POPUP_EDIT::~POPUP_EDIT() {
    RestoreScreen(std::move(saved_screen_));
}

std::optional<FieldText> POPUP_EDIT::RunPopupEditLoop() {
    PopupActionReader reader;
    TextCursor cursor;
    while (outcome_ == Outcome::kOpen) {
        Draw();
        FlushScreen();
        cursor.Show(cursor_column_, cursor_row_, Attribute());
        HandleAction(reader.WaitForAction());
    }
    return outcome_ == Outcome::kAccepted ? std::optional(text_) : std::nullopt;
}

void POPUP_EDIT::Draw() {
    POPUP_WINDOW::Draw();
    const UINTN rows = std::min(InputRows(), Height - 2);
    const UINTN top = Row + Height - 1 - rows;
    const std::vector<std::u16string> lines = WrapText(text_.Shown(masked_), Width - 2);

    // Breaks at blanks can need more rows than there are; the end of the text, where the user types, stays in view.
    const size_t first = SaturatingSub(lines.size(), rows);
    for (size_t i = first; i < lines.size(); ++i) {
        DrawString(Column + 1, top + i - first, lines[i], Attribute());
    }

    // A password's cursor follows its text on the first input row. A string's stands on the last character of its
    // last line, and at the start of the next row when there is no text or that line is too long for the box.
    if (masked_) {
        cursor_column_ = Column + text_.View().size() + 1;
        cursor_row_ = top;
    } else if (lines.empty() || GetTextColumns(lines.back()) > Width - 2) {
        cursor_column_ = Column + 1;
        cursor_row_ = lines.empty() ? top : top + lines.size() - first;
    } else {
        cursor_column_ = Column + lines.back().size();
        cursor_row_ = top + lines.size() - 1 - first;
    }
}

void POPUP_EDIT::DrawPopupTitle(std::u16string_view text, UINTN row) const {
    DrawWrappedText(Column + 2, row, Width - 3, (text.size() + Width - 1) / Width, text, kKeepAttribute);
}

bool POPUP_EDIT::HandleAction(TextAction& action) {
    if (!action.Key() && !action.Pointer()) {
        return false;
    }
    SETUP_ACTION command = action.Command();
    // The box's bounds count as inside, and so do the row and the column just past it.
    const POINTER_EVENT* pointer = action.Pointer();
    const bool inside = pointer && pointer->Column >= Column && pointer->Column <= Column + Width &&
                        pointer->Row >= Row && pointer->Row <= Row + Height;
    if (pointer && !inside && (command == SETUP_ACTION_CLICK || command == SETUP_ACTION_SELECT)) {
        command = SETUP_ACTION_ESCAPE;
    }
    switch (command) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
    case SETUP_ACTION_TAB:
        break;
    case SETUP_ACTION_SELECT:
        outcome_ = Outcome::kAccepted;
        break;
    case SETUP_ACTION_ESCAPE:
        outcome_ = Outcome::kCancelled;
        break;
    default:
        text_.Edit(action, masked_);
        break;
    }
    return true;
}
