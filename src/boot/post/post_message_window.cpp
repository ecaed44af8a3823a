#include "boot/post/post_message_window.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/state_reset.h"
#include "textui/drawing.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

constexpr POST_MESSAGE_WINDOW kWholeScreenWindow{.Bottom = kMaxScreenRows, .Right = kMaxScreenColumns};

}  // namespace

POST_MESSAGE_WINDOW gPostMessageWindow = kWholeScreenWindow;
UINT8 gPostTextAttribute = kDefaultTextAttribute;

namespace {

const StateReset kReset([] {
    gPostMessageWindow = kWholeScreenWindow;
    gPostTextAttribute = kDefaultTextAttribute;
});

// The screen can shrink after the window was laid out.
UINTN LastWindowRow() {
    return std::min(gPostMessageWindow.Bottom, gScreenRows - 1);
}

UINTN WindowRight() {
    return std::min(gPostMessageWindow.Right, gScreenColumns);
}

// The two ranges may overlap.
void MoveCells(size_t from, size_t to, size_t count) {
    if (Fits(kScreenCellCount, std::max(from, to), count)) {
        std::memmove(gActiveScreen.Attribute.data() + to, gActiveScreen.Attribute.data() + from, count);
        std::memmove(gActiveScreen.Char.data() + to, gActiveScreen.Char.data() + from, count * sizeof(CHAR16));
    }
}

void BlankCells(size_t begin, size_t end) {
    for (size_t cell = begin; cell < std::min(end, kScreenCellCount); ++cell) {
        gActiveScreen.Attribute[cell] = kDefaultTextAttribute;
        gActiveScreen.Char[cell] = u' ';
    }
}

// Keeps the colours: a message written there later in another attribute sets its own.
void BlankChars(size_t begin, size_t end) {
    std::fill(gActiveScreen.Char.begin() + static_cast<ptrdiff_t>(std::min(begin, kScreenCellCount)),
              gActiveScreen.Char.begin() + static_cast<ptrdiff_t>(std::min(end, kScreenCellCount)), u' ');
}

void ScrollPostMessageWindow() {
    const POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const auto row_start = [&](UINTN row) { return row * gScreenColumns + window.Left; };
    const UINTN last_row = LastWindowRow();
    const UINTN width = SaturatingSub(WindowRight(), window.Left);
    if (window.Top >= last_row) {
        return;
    }
    for (UINTN row = window.Top; row < last_row; ++row) {
        MoveCells(row_start(row + 1), row_start(row), width);
    }
    BlankChars(row_start(last_row), row_start(last_row) + width);
}

void KeepCursorInWindow() {
    if (gPostMessageWindow.CursorRow > LastWindowRow()) {
        ScrollPostMessageWindow();
        gPostMessageWindow.CursorRow = LastWindowRow();
    }
}

void StartNextLine(bool in_window) {
    gPostMessageWindow.CursorColumn = 0;
    ++gPostMessageWindow.CursorRow;
    if (in_window) {
        KeepCursorInWindow();
    }
}

// Draws text without line ends at the cursor, going on in the next lines when it does not fit.
void WriteWrapped(std::u16string_view text, bool in_window) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const UINTN limit = in_window ? WindowRight() : gScreenColumns;
    while (!text.empty()) {
        // An empty line takes at least one character, or a glyph that is wider than the window would never be drawn.
        const UINTN at_least = window.CursorColumn == 0 ? 1 : 0;
        const std::u16string_view piece =
            text.substr(0, std::max(GetCharsInWidth(text, SaturatingSub(limit, window.CursorColumn)), at_least));
        DrawString(window.CursorColumn, window.CursorRow, piece, gPostTextAttribute);
        window.CursorColumn += GetTextColumns(piece);
        text.remove_prefix(piece.size());
        if (!text.empty()) {
            StartNextLine(in_window);
        }
    }
}

void WriteLines(std::u16string_view message, bool in_window) {
    for (size_t end = 0; (end = message.find_first_of(u"\r\n")) != message.npos; message.remove_prefix(end + 1)) {
        WriteWrapped(message.substr(0, end), in_window);
        if (message[end] == u'\n') {
            StartNextLine(in_window);
        } else {
            gPostMessageWindow.CursorColumn = 0;
        }
    }
    WriteWrapped(message, in_window);
}

// Moves the messages that were written so far down to `top`, giving up the oldest when they do not all fit.
void MoveMessagesTo(UINTN top) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const UINTN kept = std::min(SaturatingSub(window.CursorRow, window.Top), LastWindowRow() + 1 - top);
    MoveCells((window.CursorRow - kept) * gScreenColumns, top * gScreenColumns, kept * gScreenColumns);
    BlankCells(0, top * gScreenColumns);
    window.Top = top;
    window.CursorRow = top + kept;
}

}  // namespace

void ResetPostMessageWindow() {
    gPostMessageWindow = {.Bottom = kFallbackScreenRows, .Right = kFallbackScreenColumns};
}

void WritePostMessage(std::u16string_view message, bool in_window) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    if (in_window && window.CursorRow > LastWindowRow()) {
        KeepCursorInWindow();
        window.CursorColumn = window.Left;
    }
    const UINTN first_row = std::min(window.Top, window.CursorRow);
    WriteLines(message, in_window);
    const UINTN last_row = window.CursorRow;

    if (in_window) {
        window.CursorColumn = window.Left;
        ++window.CursorRow;
    } else {
        KeepCursorInWindow();
    }
    if (window.WindowActive) {
        MarkRowsDirty(first_row, last_row);
        FlushScreen();
    }
}

void SetPostMessageWindowTop(UINTN row) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    if (!window.WindowActive) {
        window.Bottom = LastWindowRow();
        window.Right = WindowRight();
        MoveMessagesTo(std::min(row, window.Bottom));
        window.WindowActive = true;
    }
    if (window.Top < window.CursorRow) {
        MarkRowsDirty(window.Top, window.CursorRow - 1);
        FlushScreen();
    }
}

void RepackPostScreenRows(UINTN new_columns, UINTN old_columns) {
    if (new_columns >= old_columns) {
        return;
    }
    const UINTN rows = gPostMessageWindow.CursorRow;
    for (UINTN row = 0; row < rows; ++row) {
        MoveCells(row * old_columns, row * new_columns, new_columns);
    }
    BlankChars(rows * new_columns, rows * old_columns);
}
