#include "engine/forms/ifr_validation.h"

#include "engine/forms/question.h"

namespace {

size_t MinimumLength(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_FORM_SET_OP:
        return offsetof(EFI_IFR_FORM_SET, ClassGuid);
    case EFI_IFR_FORM_OP:
        return sizeof(EFI_IFR_FORM);
    case EFI_IFR_FORM_MAP_OP:
        return sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
    case EFI_IFR_VARSTORE_OP:
        return sizeof(EFI_IFR_VARSTORE);
    case EFI_IFR_VARSTORE_NAME_VALUE_OP:
        return sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case EFI_IFR_VARSTORE_EFI_OP:
        return offsetof(EFI_IFR_VARSTORE_EFI, Size);
    case EFI_IFR_SUBTITLE_OP:
        return sizeof(EFI_IFR_STATEMENT);
    case EFI_IFR_TEXT_OP:
        return sizeof(EFI_IFR_TEXT);
    case EFI_IFR_RESET_BUTTON_OP:
        return sizeof(EFI_IFR_RESET_BUTTON);
    case EFI_IFR_NUMERIC_OP:
        return sizeof(EFI_IFR_NUMERIC) + 3 * GetQuestionWidth(opcode);
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
        return sizeof(EFI_IFR_CHECKBOX);
    case EFI_IFR_STRING_OP:
        return sizeof(EFI_IFR_STRING);
    case EFI_IFR_PASSWORD_OP:
        return sizeof(EFI_IFR_PASSWORD);
    case EFI_IFR_ORDERED_LIST_OP:
        return sizeof(EFI_IFR_ORDERED_LIST);
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
        return sizeof(EFI_IFR_QUESTION);
    case EFI_IFR_ONE_OF_OPTION_OP:
        return sizeof(EFI_IFR_ONE_OF_OPTION);
    case EFI_IFR_DEFAULT_OP:
        return sizeof(EFI_IFR_DEFAULT);
    default:
        return sizeof(EFI_IFR_OP_HEADER);
    }
}

bool IsWellFormedOpcode(const IfrOpcode& opcode) {
    const EFI_IFR_OPCODE code = opcode.Code();
    const bool needs_scope =
        code == EFI_IFR_FORM_SET_OP || IsFormOpcode(code) || IsVisibilityCondition(code) || IsValidityCheck(code);
    return opcode.Length() >= MinimumLength(opcode) && (opcode.OpensScope() || !needs_scope) &&
           GetVarStoreName(opcode).size() < kVariableNameUnits;
}

}  // namespace

bool IsWellFormed(const IfrOpcode& formset) {
    if (!IsWellFormedOpcode(formset) || !formset.Last()) {
        return false;
    }
    size_t form_end = 0;
    for (const IfrOpcode& opcode : formset.Scope()) {
        if (!IsWellFormedOpcode(opcode)) {
            return false;
        }
        if (IsFormOpcode(opcode.Code())) {
            if (opcode.Offset() < form_end) {
                return false;
            }
            form_end = opcode.Last().Offset();
        }
    }
    return true;
}

bool IsFormOpcode(EFI_IFR_OPCODE code) {
    return code == EFI_IFR_FORM_OP || code == EFI_IFR_FORM_MAP_OP;
}

std::string GetVarStoreName(const IfrOpcode& varstore) {
    switch (varstore.Code()) {
    case EFI_IFR_VARSTORE_OP:
        return LoadString8(Tail(varstore.Data(), sizeof(EFI_IFR_VARSTORE)));
    case EFI_IFR_VARSTORE_EFI_OP:
        return LoadString8(Tail(varstore.Data(), sizeof(EFI_IFR_VARSTORE_EFI)));
    default:
        return {};
    }
}
