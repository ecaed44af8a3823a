#include "textui/forms/controls/password_control.h"

#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/password.h"
#include "platform/text.h"
#include "textui/popups/message_box.h"
#include "textui/popups/popup_edit.h"

namespace {

void ShowInvalidPassword() {
    RunMessageBox(kInvalidPasswordMessage, MSGBOX_TYPE_OK);
}

}  // namespace

bool PASSWORD_CONTROL::HandleInput(const TextAction& action) {
    if (IsReadOnly() || CommandInside(action) != SETUP_ACTION_SELECT) {
        return false;
    }
    RunPasswordDialog();
    return true;
}

void PASSWORD_CONTROL::RunPasswordDialog() {
    const bool is_set = !IsKeptByDriver() && IsPasswordQuestionSet(record_);
    if (is_set && !VerifyCurrentPassword()) {
        return;
    }
    while (const std::optional<FieldText> password = AskPasswordText(kStrCreateNewPassword)) {
        const bool clears = is_set && password->View().empty();
        if (clears && RunMessageBox({kStrWarning, kStrClearOldPassword}, MSGBOX_TYPE_YES_NO) != kFirstButton) {
            continue;
        }
        if (clears || ConfirmNewPassword(*password)) {
            StorePassword(*password);
        }
        return;
    }
}

bool PASSWORD_CONTROL::VerifyCurrentPassword() const {
    const std::optional<FieldText> typed = AskPasswordText(kStrEnterCurrentPassword);
    if (!typed) {
        return false;
    }
    Bytes candidate = StoredForm(*typed);
    Bytes stored = GetControlValue(record_).value_or(Bytes());
    const bool matches = Equal(candidate, stored);
    Wipe(candidate);
    Wipe(stored);
    if (!matches) {
        ShowInvalidPassword();
    }
    return matches;
}

std::optional<FieldText> PASSWORD_CONTROL::AskPasswordText(EFI_STRING_ID prompt) const {
    const FieldText empty(GetQuestionMaximum(record_.Question));
    std::optional<FieldText> text = POPUP_EDIT(GetEngineString(prompt), empty, /*masked=*/true).RunPopupEditLoop();
    if (text && (record_.VariableIndex == VARIABLE_INDEX_QORVYN_SETUP || IsKeptByDriver())) {
        UpcaseAscii(text->Field());
    }
    return text;
}

bool PASSWORD_CONTROL::ConfirmNewPassword(const FieldText& password) const {
    const size_t length = password.View().size();
    if (length == 0 && !IsKeptByDriver()) {
        ShowInvalidPassword();
        return false;
    }
    if (length != 0 && length < GetQuestionMinimum(record_.Question)) {
        ShowInvalidRange();
        return false;
    }
    const std::optional<FieldText> confirmation = AskPasswordText(kStrConfirmNewPassword);
    if (confirmation && confirmation->View() != password.View()) {
        ShowInvalidPassword();
        return false;
    }
    return confirmation.has_value();
}

Bytes PASSWORD_CONTROL::StoredForm(const FieldText& password) const {
    const ByteSpan plain = ContentBytes(password.Field());
    if (!IsEncodedPasswordQuestion(record_)) {
        return ToBytes(plain);
    }
    return ToBytes(ContentBytes(EncodePassword(password.View(), plain.size())));
}

void PASSWORD_CONTROL::StorePassword(const FieldText& password) {
    Bytes stored = StoredForm(password);
    SaveQuestionNewValue(&record_, ContentBytes(password.Field()));
    OnValueChanged(stored);
    Wipe(stored);
    NotifyDriver();
}
