#pragma once

#include <optional>
#include <string>

#include "textui/text_control.h"

// A framed box with a title, centred on the screen in the popup colours.
class POPUP_WINDOW : public TEXT_CONTROL {
public:
    enum class Style {
        kPlain,     // With a shadow; the title sits on the top border.
        kTitleBar,  // The title and the legend get boxes of their own, above and below the rectangle.
    };

    explicit POPUP_WINDOW(Style style = Style::kPlain);

    void Draw() override;

    std::optional<std::u16string> Title;
    std::optional<std::u16string> Legend;  // Drawn by kTitleBar; a plain box that has one draws it itself.
    bool PlainTitle = false;               // The title is shown without its colour escapes.

protected:
    // A title or legend line, centred on the screen in the colours that the cells have, and cut only when it is wider
    // than the box.
    virtual void DrawPopupTitle(std::u16string_view text, UINTN row) const;

    // For a box that would be wider than the screen.
    static UINTN MaxPopupWidth();

private:
    void Center();
    void DrawWithTitleBar() const;

    Style style_;
};
