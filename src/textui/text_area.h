#pragma once

#include <string>

#include "textui/drawing.h"
#include "textui/text_control.h"

// Static text, wrapped to the control's width. What does not fit into its height is left out, or scrolled to.
class TEXT_AREA : public TEXT_CONTROL {
public:
    TEXT_AREA();

    void SetText(std::u16string text) { text_ = std::move(text); }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // A scrollable area uses the column to its right for a scroll bar.
    void SetScrollable(bool scrollable) { scrollable_ = scrollable; }

    UINTN LineCount() const;

    void Draw() override;

    // Scrolls on the two help keys, but leaves them to be offered further.
    bool HandleAction(TextAction& action) override;

private:
    void DrawTextAreaScrollBar(UINTN line_count) const;

    std::u16string text_;
    TextAlignment alignment_ = TextAlignment::kLeft;
    bool scrollable_ = false;
    UINTN scroll_position_ = 0;  // Lines scrolled off the top.
};
