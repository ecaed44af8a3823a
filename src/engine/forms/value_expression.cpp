#include "engine/forms/value_expression.h"

#include "engine/database/setup_database.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/variable_cache.h"

namespace {

constexpr size_t kMaxMapDepth = 8;

UINT32 FindVarStore(EFI_HII_HANDLE handle, UINT16 varstore_id) {
    const auto found = std::ranges::find_if(gVariableList, [&](const VARIABLE_INFO& variable) {
        return variable.HiiHandle == handle && variable.VarStoreId == varstore_id;
    });
    return found != gVariableList.end() ? static_cast<UINT32>(found - gVariableList.begin()) : kNoVariable;
}

size_t GetScalarWidth(UINT8 type) {
    switch (type) {
    case EFI_IFR_TYPE_TIME:
        return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE:
        return sizeof(EFI_HII_DATE);
    default:
        return GetNumberWidth(type);
    }
}

class ValueEvaluator {
public:
    ValueEvaluator(const CONTROL_INFO& control, size_t depth) : control_(control), depth_(depth) {}

    IFR_VALUE Run(const IfrOpcode& first) {
        const IfrOpcode last = first.Last();
        for (IfrOpcode opcode = first; opcode && last && opcode.Offset() <= last.Offset();) {
            if (EFI_ERROR(Apply(opcode))) {
                return {};
            }
            opcode = opcode.Code() == EFI_IFR_MAP_OP ? opcode.NextSibling() : opcode.Next();
        }
        IFR_VALUE result;
        stack_.Pop(result);
        return result;
    }

private:
    EFI_STATUS Apply(const IfrOpcode& opcode) {
        switch (opcode.Code()) {
        case EFI_IFR_CONDITIONAL_OP:
            return Choose();
        case EFI_IFR_MAP_OP:
            return Map(opcode);
        case EFI_IFR_GET_OP:
            return Get(opcode.As<EFI_IFR_GET>());
        case EFI_IFR_SET_OP:
            return Set(opcode.As<EFI_IFR_GET>());
        case EFI_IFR_THIS_OP:
            return stack_.Push(IFR_VALUE::Unsigned(GetControlNumber(control_)));
        case EFI_IFR_UNDEFINED_OP:
            return EFI_ABORTED;
        default:
            return ApplyNumberOperator(opcode, stack_).value_or(EFI_SUCCESS);
        }
    }

    EFI_STATUS Choose() {
        IFR_VALUE condition, if_true, if_false;
        const EFI_STATUS status = stack_.Pop(condition, if_true, if_false);
        return EFI_ERROR(status) ? status : stack_.Push(condition.IsTrue() ? if_true : if_false);
    }

    // The scope holds pairs of expressions: a value to match and the result for it.
    EFI_STATUS Map(const IfrOpcode& map) {
        IFR_VALUE key;
        if (depth_ >= kMaxMapDepth || EFI_ERROR(stack_.Pop(key))) {
            return EFI_INVALID_PARAMETER;
        }
        IFR_VALUE value = key;
        const size_t end = map.Last().Offset();
        for (IfrOpcode match = map.Next(); match && match.Offset() < end; match = match.NextSibling().NextSibling()) {
            value = ValueEvaluator(control_, depth_ + 1).Run(match);
            if (CompareValues(key, value) == 0) {
                return stack_.Push(ValueEvaluator(control_, depth_ + 1).Run(match.NextSibling()));
            }
        }
        return stack_.Push(value);
    }

    EFI_STATUS Get(const EFI_IFR_GET& place) {
        UINT64 number = 0;
        const EFI_STATUS status = GetCachedValue(FindVarStore(control_.HiiHandle, place.VarStoreId), place.VarOffset,
                                                 GetScalarWidth(place.VarStoreType), &number);
        const UINT8 type = std::min(place.VarStoreType, EFI_IFR_TYPE_DATE);
        return EFI_ERROR(status) ? status : stack_.Push(IFR_VALUE::Unsigned(number, type));
    }

    EFI_STATUS Set(const EFI_IFR_GET& place) {
        IFR_VALUE value;
        EFI_STATUS status = stack_.Pop(value);
        if (!EFI_ERROR(status) && !value.IsUndefined()) {
            status = SetCachedValue(FindVarStore(control_.HiiHandle, place.VarStoreId), place.VarOffset,
                                    GetScalarWidth(place.VarStoreType), &value.Number);
        }
        return EFI_ERROR(status) ? status : stack_.Push(value);
    }

    const CONTROL_INFO& control_;
    size_t depth_;
    OperandStack stack_;
};

}  // namespace

IFR_VALUE EvaluateQuestionValueExpression(const IfrOpcode& first, const CONTROL_INFO& control) {
    return ValueEvaluator(control, 0).Run(first);
}

EFI_STATUS WriteQuestionValue(EFI_QUESTION_ID question_id, size_t page_index, UINT64 value) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    if (!page || !page->HiiHandle) {
        return EFI_NOT_FOUND;
    }
    const CONTROL_INFO* question = FindQuestion(page_index, question_id);
    return question ? SetControlNumber(*question, value) : EFI_SUCCESS;
}

void RunQuestionValueExpressions(const CONTROL_INFO& control) {
    for (const IfrOpcode& opcode : control.Question.Scope()) {
        const IfrOpcode next = opcode.Next();
        if (opcode.Code() == EFI_IFR_READ_OP) {
            if (const IFR_VALUE value = EvaluateQuestionValueExpression(next, control); !value.IsUndefined()) {
                WriteQuestionValue(control.QuestionId, control.PageId, value.Number);
            }
        } else if (opcode.Code() == EFI_IFR_WRITE_OP) {
            EvaluateQuestionValueExpression(next, control);
        } else if (opcode.Code() == EFI_IFR_DEFAULT_OP && next.Code() == EFI_IFR_VALUE_OP) {
            EvaluateQuestionValueExpression(next.Next(), control);
        }
    }
}
