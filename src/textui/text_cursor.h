#pragma once

#include "platform/uefi/types.h"

// The console's cursor while text is being entered. Its visibility is put back at the end.
class TextCursor {
public:
    TextCursor();
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;
    ~TextCursor();

    // A flush that writes anything hides the cursor, so this comes after it. Calls that change nothing cost nothing.
    void Show(UINTN column, UINTN row, UINT8 attribute);
    void Hide();

private:
    bool was_visible_;
};
