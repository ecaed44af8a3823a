#include "textui/popups/popup_window.h"

#include "engine/hooks.h"
#include "platform/color_escape.h"
#include "textui/drawing.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

// What is left of a title that is cut, and of a legend line: the corners, the blanks and the "...".
constexpr UINTN kTitleCutColumns = 7;
constexpr UINTN kLegendCutColumns = 5;

}  // namespace

POPUP_WINDOW::POPUP_WINDOW(Style style) : style_(style) {
    const CONTROL_COLORS colors = GetControlColors();
    Foreground = colors.PopupForeground;
    Background = colors.PopupBackground;
}

void POPUP_WINDOW::Draw() {
    Center();
    if (style_ == Style::kTitleBar) {
        DrawWithTitleBar();
        return;
    }
    DrawBox(Column, Row, Width, Height, Attribute(), /*border=*/true, /*shadow=*/true);
    if (Title) {
        DrawPopupTitle(*Title, Row);
    }
    MarkRowsDirty(Row, Row + Height);
}

void POPUP_WINDOW::DrawPopupTitle(std::u16string_view text, UINTN row) const {
    // A title sits on one border row: a line break in it would carry the rest, and the corner, out of the box.
    std::u16string joined;
    for (const std::u16string_view part : SplitLines(text)) {
        joined.append(joined.empty() || part.empty() ? u"" : u" ").append(part);
    }
    if (PlainTitle) {
        joined = StripColorEscapes(joined);
    }
    const std::u16string line = u' ' + Ellipsize(joined, Width, SaturatingSub(Width, kTitleCutColumns)) + u' ';
    DrawAlignedString(0, gScreenColumns, row, TextAlignment::kCenter, line, kKeepAttribute);
}

void POPUP_WINDOW::Center() {
    if (Width > gScreenColumns) {
        Width = MaxPopupWidth();
    }
    Row = SaturatingSub(gScreenRows, Height) / 2;
    Column = (gScreenColumns - Width) / 2;
}

void POPUP_WINDOW::DrawWithTitleBar() const {
    const std::vector<std::u16string_view> legend = Legend ? SplitLines(*Legend) : std::vector<std::u16string_view>();
    const UINTN top = Title ? SaturatingSub(Row, 2) : Row;
    const UINTN end = Row + Height + (Legend ? legend.size() + 1 : 0);

    DrawBox(Column, top, Width, end - top, Attribute(), /*border=*/true, /*shadow=*/false);
    // Where the title bar and the legend box meet the body, their frames' line runs into the outer frame's sides.
    const auto draw_joint = [this](UINTN row) {
        DrawString(Column, row,
                   glyph::kVertical + std::u16string(SaturatingSub(Width, 2), glyph::kHorizontal) + glyph::kVertical,
                   kKeepAttribute);
    };
    if (Title) {
        draw_joint(Row);
        DrawPopupTitle(*Title, SaturatingSub(Row, 1));
    }
    if (Legend) {
        draw_joint(Row + Height - 1);
    }
    for (size_t i = 0; i < legend.size(); ++i) {
        DrawPopupTitle(Ellipsize(legend[i], SaturatingSub(Width, 2), SaturatingSub(Width, kLegendCutColumns)),
                       Row + Height + i);
    }
    MarkRowsDirty(top, end);
}

UINTN POPUP_WINDOW::MaxPopupWidth() {
    return gScreenColumns - 10;
}
