#include "textui/forms/controls/form_control.h"

#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/variable_cache.h"
#include "platform/uefi/console.h"
#include "textui/forms/application.h"
#include "textui/popups/message_box.h"
#include "textui/text_layout.h"

FORM_CONTROL::FORM_CONTROL(const ControlSetup& setup)
    : record_(setup.Record),
      application_(setup.Application),
      colors_(setup.Colors),
      refresh_countdown_(record_.RefreshInterval) {
    SetAttributes(colors_.Foreground, colors_.Background);
}

bool FORM_CONTROL::IsShown() const {
    const CONDITION_KIND condition = CheckControlConditions(record_);
    return condition == CONDITION_NONE || condition == CONDITION_GRAYOUT;
}

UINTN FORM_CONTROL::GetControlHeight() {
    return WrapText(Prompt(), PromptColumns()).size();
}

bool FORM_CONTROL::SetFocus(bool focus) {
    if (focus && CheckControlConditions(record_) != CONDITION_NONE) {
        return false;
    }
    has_focus_ = focus;
    return true;
}

void FORM_CONTROL::Draw() {
    const CONDITION_KIND condition = CheckControlConditions(record_);
    grayed_ = condition == CONDITION_GRAYOUT;
    if (Height != 0 && (condition == CONDITION_NONE || grayed_)) {
        DrawShown();
        MarkRowsDirty(Row, Row + Height - 1);
    }
}

void FORM_CONTROL::DrawShown() {
    DrawPrompt(ValueAttribute(has_focus_));
}

bool FORM_CONTROL::HandleAction(TextAction& action) {
    if (action.Ticks()) {
        return HandleTick();
    }
    // A copy, because a modal loop of the control reuses the reader's action.
    return !action.IsEmpty() && HandleInput(TextAction(action));
}

bool FORM_CONTROL::HandleTick() {
    return !IsEditing() && !application_.IsFocusedControlEditing() && CountDownRefresh() &&
           !EFI_ERROR(RefreshQuestionValue(record_));
}

bool FORM_CONTROL::CountDownRefresh() {
    if (refresh_countdown_ == 0) {
        return false;
    }
    --refresh_countdown_;
    if (refresh_countdown_ != 0) {
        return false;
    }
    refresh_countdown_ = record_.RefreshInterval;
    return true;
}

UINTN FORM_CONTROL::ColumnsBeforeValue() const {
    return gValueColumn - Column;
}

UINTN FORM_CONTROL::ValueColumn() const {
    return Column + gValueColumn;
}

UINTN FORM_CONTROL::ValueColumns() const {
    return Width - gValueColumn;
}

std::u16string FORM_CONTROL::Text(EFI_STRING_ID id) const {
    return id != 0 ? GetHiiString(record_.HiiHandle, id).value_or(u"") : u"";
}

// A control of one row shows as much of the text as fits; only a taller one wraps it.
void FORM_CONTROL::DrawText(UINTN column, UINTN columns, std::u16string_view text, UINT8 attribute) const {
    if (Height < 2) {
        DrawString(column, Row, CutToWidth(text, columns), attribute);
    } else {
        DrawWrappedText(column, Row, columns, Height, text, attribute);
    }
}

UINT8 FORM_CONTROL::PromptAttribute() const {
    if (grayed_) {
        return EFI_DARKGRAY | Background;
    }
    return (has_focus_ ? colors_.SelectedLabelForeground : colors_.LabelForeground) | Background;
}

UINT8 FORM_CONTROL::ValueAttribute(bool selected) const {
    if (grayed_) {
        return EFI_DARKGRAY | Background;
    }
    return selected ? colors_.SelectedForeground | colors_.SelectedBackground : Attribute();
}

SETUP_ACTION FORM_CONTROL::CommandInside(const TextAction& action) const {
    return action.Pointer() && !Contains(*action.Pointer()) ? SETUP_ACTION_NONE : action.Command();
}

void FORM_CONTROL::OnValueChanged(ByteSpan value) {
    SaveQuestionOldValue(&record_);
    SetCachedValue(record_.VariableIndex, record_.VarOffset, value.size(), value.data());
    NoteResetRequired();
}

void FORM_CONTROL::OnValueChanged(UINT64 number) {
    OnValueChanged(BytesOf(number).first(std::min(sizeof(number), GetQuestionWidth(record_.Question))));
}

void FORM_CONTROL::NoteResetRequired() const {
    gResetOnExit |= record_.Has(kControlResetRequired);
}

EFI_STATUS FORM_CONTROL::NotifyDriver() const {
    return record_.IsInteractive() ? InvokeDriverCallback(record_, DRIVER_CALLBACK_CHANGE) : EFI_SUCCESS;
}

void ShowInvalidRange() {
    RunMessageBox({kStrError, kStrInvalidInputRange}, MSGBOX_TYPE_OK);
}
