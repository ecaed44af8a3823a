#include "textui/forms/controls/string_control.h"

#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "textui/popups/popup_edit.h"
#include "textui/text_layout.h"

std::u16string STRING_CONTROL::CurrentText() const {
    return LoadString16(GetControlValue(record_).value_or(Bytes()));
}

UINTN STRING_CONTROL::GetControlHeight() {
    return std::max(FORM_CONTROL::GetControlHeight(), WrapText(CurrentText(), ValueColumns()).size());
}

void STRING_CONTROL::DrawShown() {
    std::u16string text = CurrentText();
    // Without a text it is the prompt that shows the focus.
    DrawPrompt(has_focus_ && text.empty() ? ValueAttribute(true) : PromptAttribute());
    if (Height == 1) {
        text = Ellipsize(text, ValueColumns(), ValueColumns() - 3);
    }
    DrawText(ValueColumn(), ValueColumns(), text, has_focus_ ? ValueAttribute(true) : PromptAttribute());
}

bool STRING_CONTROL::HandleInput(const TextAction& action) {
    if (IsReadOnly() || CommandInside(action) != SETUP_ACTION_SELECT) {
        return false;
    }
    // A cancelled popup reports the text as it was.
    const FieldText current(GetQuestionMaximum(record_.Question), CurrentText());
    const FieldText text = POPUP_EDIT(Prompt(), current, /*masked=*/false).RunPopupEditLoop().value_or(current);
    if (text.View().size() < GetQuestionMinimum(record_.Question)) {
        ShowInvalidRange();
        return false;
    }
    OnValueChanged(ContentBytes(text.Field()));
    return !EFI_ERROR(NotifyDriver());
}
