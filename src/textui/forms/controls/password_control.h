#pragma once

#include <optional>

#include "textui/field_text.h"
#include "textui/forms/controls/form_control.h"

// Shows only its prompt. Enter asks for the current password if there is one, then twice for the new one.
class PASSWORD_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

private:
    bool HandleInput(const TextAction& action) override;
    bool HandleTick() override { return false; }

    void RunPasswordDialog();
    bool VerifyCurrentPassword() const;
    std::optional<FieldText> AskPasswordText(EFI_STRING_ID prompt) const;
    bool ConfirmNewPassword(const FieldText& password) const;
    Bytes StoredForm(const FieldText& password) const;
    void StorePassword(const FieldText& password);

    // The second password variable's value is checked by its driver, and tells nothing about what is set.
    bool IsKeptByDriver() const { return record_.VariableIndex == VARIABLE_INDEX_SECOND_PASSWORD; }
};
