// The part of the text POST screen in which other modules' messages scroll. Messages collect in the screen buffer until
// the text screen places the window.
#pragma once

#include <string_view>

#include "platform/uefi/types.h"

struct POST_MESSAGE_WINDOW {
    UINTN Left = 0;
    UINTN Top = 0;
    UINTN Bottom = 0;  // The last row.
    UINTN Right = 0;   // The first column past the window.
    UINTN CursorRow = 0;
    UINTN CursorColumn = 0;
    bool WindowActive = false;
};

extern POST_MESSAGE_WINDOW gPostMessageWindow;
extern UINT8 gPostTextAttribute;

// An empty window of 80 columns by 24 rows that has not been placed.
void ResetPostMessageWindow();

// In the window a message takes lines of its own; otherwise it is written at the cursor, over the full screen width.
void WritePostMessage(std::u16string_view message, bool in_window);

// Places the window from `row` down, the first time; shows its messages every time.
void SetPostMessageWindowTop(UINTN row);

// Keeps the messages in their rows when the screen gets narrower.
void RepackPostScreenRows(UINTN new_columns, UINTN old_columns);
