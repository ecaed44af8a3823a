#include "textui/forms/controls/edit_control.h"

#include <utility>

#include "textui/drawing.h"
#include "textui/screen.h"

EDIT_CONTROL::EDIT_CONTROL(const ControlSetup& setup, size_t edit_width)
    : FORM_CONTROL(setup), edit_width_(edit_width) {}

bool EDIT_CONTROL::SetFocus(bool focus) {
    if (!focus) {
        typed_.reset();
    }
    return FORM_CONTROL::SetFocus(focus);
}

void EDIT_CONTROL::DrawShown() {
    DrawPrompt(PromptAttribute());
    const UINT8 field_foreground = IsEditing() ? colors_.EditForeground : colors_.SelectedForeground;
    const UINT8 attribute = has_focus_ ? field_foreground | colors_.EditBackground : ValueAttribute(false);

    // The text may run a little beyond the field, so that part is blanked too.
    DrawRepeated(ValueColumn(), Row, u' ', std::min(edit_width_, ValueColumns() + 1), Attribute());
    DrawRepeated(ValueColumn(), Row, u' ', std::min(edit_width_, ValueColumns() - 2), attribute);
    DrawString(ValueColumn(), Row, typed_ ? *typed_ : ValueText(), attribute);

    // A typed character shows at once, whatever the rest of the page does.
    MarkRowsDirty(Row, Row);
    FlushScreen();
}

bool EDIT_CONTROL::TypeCharacter(CHAR16 character) {
    if (!typed_) {
        typed_.emplace();
    }
    if (typed_->size() >= edit_width_) {
        return false;
    }
    *typed_ += character;
    return true;
}

bool EDIT_CONTROL::DeleteCharacter() {
    if (!typed_) {
        typed_ = ValueText();
    }
    if (typed_->empty()) {
        return false;
    }
    typed_->pop_back();
    return true;
}

std::u16string EDIT_CONTROL::TakeText() {
    return std::exchange(typed_, std::nullopt).value_or(ValueText());
}
