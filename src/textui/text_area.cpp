#include "textui/text_area.h"

#include <algorithm>

#include "engine/hooks.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

TEXT_AREA::TEXT_AREA() {
    Background = GetControlColors().TextBackground;
}

UINTN TEXT_AREA::LineCount() const {
    return WrapText(text_, Width).size();
}

void TEXT_AREA::Draw() {
    const std::vector<std::u16string> lines = WrapText(text_, Width);
    const UINTN hidden_lines = scrollable_ ? SaturatingSub(lines.size(), Height) : 0;
    scroll_position_ = std::min(scroll_position_, hidden_lines);

    for (UINTN i = 0; i < Height; ++i) {
        DrawRepeated(Column, Row + i, u' ', scrollable_ ? Width + 1 : Width, Attribute());
        if (scroll_position_ + i < lines.size()) {
            DrawAlignedString(Column, Column + Width, Row + i, alignment_, lines[scroll_position_ + i], Attribute());
        }
    }
    MarkRowsDirty(Row, Row + SaturatingSub(Height, 1));
    // A help text that scrolls is written out at once, so that it follows its keys.
    if (hidden_lines != 0) {
        DrawTextAreaScrollBar(lines.size());
        FlushScreen();
    }
}

bool TEXT_AREA::HandleAction(TextAction& action) {
    const SETUP_ACTION command = action.KeyCommand();
    if (scrollable_ && (command == SETUP_ACTION_SCROLL_UP || command == SETUP_ACTION_SCROLL_DOWN)) {
        scroll_position_ =
            command == SETUP_ACTION_SCROLL_UP ? SaturatingSub(scroll_position_, 1) : scroll_position_ + 1;
        Draw();
    }
    return false;
}

void TEXT_AREA::DrawTextAreaScrollBar(UINTN line_count) const {
    const UINTN track = SaturatingSub(Height, 2);
    const UINTN thumb = (track + 1) * track / line_count;
    const UINTN start = Row + 1 + SaturatingSub(track, thumb) * scroll_position_ / (line_count - Height + 1);
    DrawScrollBar(Column + Width, Row, Row + track + 1, start, start + thumb + 1, kScrollBarAttribute);
}
