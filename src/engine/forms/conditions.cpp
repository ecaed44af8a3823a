#include "engine/forms/conditions.h"

#include "engine/database/setup_database.h"
#include "engine/forms/expression.h"
#include "engine/forms/value_expression.h"
#include "engine/hii_strings.h"
#include "engine/password.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "string_ids.h"

bool gExpressionSawTrue = false;

namespace {

const StateReset kReset([] { gExpressionSawTrue = false; });

CONDITION_KIND KindWhenTrue(EFI_IFR_OPCODE code) {
    switch (code) {
    case EFI_IFR_SUPPRESS_IF_OP:
    case EFI_IFR_DISABLE_IF_OP:
        return CONDITION_SUPPRESS;
    case EFI_IFR_GRAY_OUT_IF_OP:
        return CONDITION_GRAYOUT;
    case EFI_IFR_INCONSISTENT_IF_OP:
        return CONDITION_INCONSISTENT;
    case EFI_IFR_NO_SUBMIT_IF_OP:
        return CONDITION_NOSUBMIT;
    default:
        return CONDITION_NONE;
    }
}

// The conditions from `outermost` inwards whose scopes hold `target`; a check counts as holding itself.
std::vector<IfrOpcode> FindEnclosingConditions(const IfrOpcode& outermost, const IfrOpcode& target) {
    std::vector<IfrOpcode> open;
    for (IfrOpcode opcode = outermost; opcode && opcode.Offset() < target.Offset(); opcode = opcode.Next()) {
        if (opcode.Code() == EFI_IFR_END_OP) {
            open.resize(std::max<size_t>(open.size(), 1) - 1);
        } else if (opcode.OpensScope()) {
            open.push_back(opcode);
        }
    }
    open.push_back(target);
    std::erase_if(open, [](const IfrOpcode& opcode) { return KindWhenTrue(opcode.Code()) == CONDITION_NONE; });
    return open;
}

CONDITION_KIND EvaluateCondition(const CONTROL_INFO& control, const IfrOpcode& condition) {
    IFR_VALUE value;
    const bool holds = !EFI_ERROR(EvaluateExpression(control, condition, value)) && value.IsTrue();
    return holds ? KindWhenTrue(condition.Code()) : CONDITION_NONE;
}

bool ShowFailingCheck(const PAGE_INFO& page, CONTROL_TYPE type, EFI_STRING_ID title) {
    for (const CONTROL_INFO* control : page.Controls) {
        if (control->Type != type || CheckControlConditions(*control) != KindWhenTrue(control->Check.Code())) {
            continue;
        }
        if (auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
            const auto error = GetHiiString(control->HiiHandle, control->Check.Operand<EFI_STRING_ID>());
            UINT8 button = 0;
            post_manager->DisplayMsgBox(GetEngineString(title).c_str(), error.value_or(u"").c_str(), MSGBOX_TYPE_OK,
                                        &button);
            return true;
        }
    }
    return false;
}

// The comparison of a question with constants that the condition starts with.
IfrOpcode FindSimpleTest(const IfrOpcode& condition) {
    if (condition.Code() != EFI_IFR_SUPPRESS_IF_OP && condition.Code() != EFI_IFR_GRAY_OUT_IF_OP) {
        return {};
    }
    IfrOpcode test = condition.Next();
    if (test.Code() == EFI_IFR_NOT_OP) {
        test = test.Next();
    }
    return test.Code() == EFI_IFR_EQ_ID_VAL_OP || test.Code() == EFI_IFR_EQ_ID_VAL_LIST_OP ? test : IfrOpcode();
}

UINT32 FindTestedVariable(const CONTROL_INFO& control, const IfrOpcode& test) {
    const CONTROL_INFO* question = test ? FindQuestion(control.PageId, test.Operand<EFI_QUESTION_ID>()) : nullptr;
    return question ? question->VariableIndex : kNoVariable;
}

const CONDITION_VARIABLE* FindConditionVariable(UINT32 variable_index) {
    const VARIABLE_INFO* variable = GetVariableRecord(variable_index);
    if (!variable) {
        return nullptr;
    }
    const auto found = std::ranges::find(gConditionVariableList, variable->Guid, &CONDITION_VARIABLE::Guid);
    return found != gConditionVariableList.end() ? &*found : nullptr;
}

}  // namespace

CONDITION_KIND CheckConditionAt(const CONTROL_INFO& control, const IfrOpcode& condition, const IfrOpcode& opcode) {
    if (!condition) {
        return CONDITION_NONE;
    }
    CONDITION_KIND kind = CONDITION_NONE;
    for (const IfrOpcode& enclosing : FindEnclosingConditions(condition, opcode)) {
        const CONDITION_KIND own = EvaluateCondition(control, enclosing);
        if (own == CONDITION_SUPPRESS) {
            return own;
        }
        // A check counts only when no other condition is around it, whether that one holds or not.
        if (own == CONDITION_GRAYOUT || enclosing == condition) {
            kind = own;
        }
    }
    return kind;
}

CONDITION_KIND CheckControlConditions(const CONTROL_INFO& control) {
    if (control.Has(kControlHasValueExpression)) {
        RunQuestionValueExpressions(control);
    }
    const CONDITION_KIND kind =
        CheckConditionAt(control, control.Condition, control.Check ? control.Check : control.Question);

    const UINT32 access = control.Flags & kControlAccessMask;
    if (access == 0) {
        return kind;
    }
    if (gPasswordAccess == PASSWORD_ACCESS_USER && access == kControlAccessGrayForUser) {
        return CONDITION_GRAYOUT;
    }
    if (gPasswordAccess == PASSWORD_ACCESS_USER && access == kControlAccessHiddenForUser) {
        return CONDITION_SUPPRESS;
    }
    return CONDITION_NONE;
}

bool CheckInconsistentIf(const PAGE_INFO& page) {
    return ShowFailingCheck(page, CONTROL_TYPE_INCONSISTENT_IF, kStrInconsistencyError);
}

bool CheckNoSubmitIf() {
    return std::ranges::any_of(gPageList, [](const PAGE_INFO& page) {
        return ShowFailingCheck(page, CONTROL_TYPE_NO_SUBMIT_IF, kStrSubmitError);
    });
}

UINT32 GetConditionQuestionVarIndex(const CONTROL_INFO& control) {
    const UINT32 index = FindTestedVariable(control, FindSimpleTest(control.Condition));
    return index != kNoVariable ? index : 0;
}

ConditionTest FindConditionTestOpcode(const CONTROL_INFO& control) {
    for (const IfrOpcode& condition : FindEnclosingConditions(control.Condition, control.Question)) {
        const IfrOpcode test = FindSimpleTest(condition);
        const UINT32 index = FindTestedVariable(control, test);
        if (const CONDITION_VARIABLE* variable = FindConditionVariable(index)) {
            return {test, index, variable};
        }
    }
    return {};
}

size_t GetTestedValueOffset(const IfrOpcode& test) {
    return test.Code() == EFI_IFR_EQ_ID_VAL_OP ? offsetof(EFI_IFR_EQ_ID_VAL, Value) : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}

UINT16 GetConditionTestValue(const CONTROL_INFO& control, const CONDITION_VARIABLE** variable) {
    const ConditionTest test = FindConditionTestOpcode(control);
    if (variable) {
        *variable = test.Variable;
    }
    return test.Opcode ? test.Opcode.Read<UINT16>(GetTestedValueOffset(test.Opcode)) : kNoConditionTest;
}
