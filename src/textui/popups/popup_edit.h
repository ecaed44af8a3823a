#pragma once

#include "textui/field_text.h"
#include "textui/popups/popup_window.h"
#include "textui/screen.h"

// A popup in which one text is typed. It puts back what it covered.
class POPUP_EDIT : public POPUP_WINDOW {
public:
    POPUP_EDIT(std::optional<std::u16string> title, const FieldText& text, bool masked);
    ~POPUP_EDIT() override;

    // Runs the box until Enter, which returns the text, or until Esc or a click outside it.
    std::optional<FieldText> RunPopupEditLoop();

    void Draw() override;
    bool HandleAction(TextAction& action) override;

private:
    enum class Outcome { kOpen, kAccepted, kCancelled };

    void DrawPopupTitle(std::u16string_view text, UINTN row) const override;
    UINTN InputRows() const { return text_.MaxLength() / Width + 1; }

    FieldText text_;
    bool masked_;
    Outcome outcome_ = Outcome::kOpen;
    UINTN cursor_column_ = 0;
    UINTN cursor_row_ = 0;
    SavedScreen saved_screen_ = SaveScreen();
};
