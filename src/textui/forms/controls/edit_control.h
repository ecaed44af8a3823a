#pragma once

#include <optional>

#include "textui/forms/controls/form_control.h"

// A prompt with a field at the value column that is typed into in place.
class EDIT_CONTROL : public FORM_CONTROL {
public:
    EDIT_CONTROL(const ControlSetup& setup, size_t edit_width);

    bool IsEditing() const override { return typed_.has_value(); }

    // Losing the focus drops what was typed.
    bool SetFocus(bool focus) override;

protected:
    // The stored value as text.
    virtual std::u16string ValueText() const = 0;

    void DrawShown() override;
    UINTN PromptColumns() const override { return ColumnsBeforeValue(); }

    // The first character replaces the stored text; the first Backspace shortens it. False when there is no room, or
    // nothing to delete.
    bool TypeCharacter(CHAR16 character);
    bool DeleteCharacter();

    // Ends the editing, and returns the field's text.
    std::u16string TakeText();

private:
    size_t edit_width_;  // The characters that may be typed.
    std::optional<std::u16string> typed_;
};
