#include "engine/forms/expression.h"

#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"

namespace {

constexpr UINT16 kIfrVersion = 0x0231;

// An operator's status that ends the evaluation successfully, with a value of type OTHER.
constexpr EFI_STATUS kEndWithoutResult = EFI_ABORTED;

// Rules may use rules; a cycle among them must end soon, however often each repeats the reference.
constexpr size_t kMaxRuleReferences = 32;

bool IsCheckRecord(const CONTROL_INFO& control) {
    return control.Type == CONTROL_TYPE_INCONSISTENT_IF || control.Type == CONTROL_TYPE_NO_SUBMIT_IF;
}

// The question that a check stands in: the last control before it that is no check itself.
const CONTROL_INFO* FindCheckedQuestion(const CONTROL_INFO& check) {
    const CONTROL_INFO* question = nullptr;
    for (size_t position = 0; const CONTROL_INFO* control = GetPageControl(check.PageId, position); ++position) {
        if (control->Check == check.Check) {
            return question;
        }
        if (!IsCheckRecord(*control)) {
            question = control;
        }
    }
    return nullptr;
}

// The INCONSISTENT_IF or NO_SUBMIT_IF whose expression is being evaluated: question references belong to it.
IfrOpcode gCurrentCheckOpcode;

bool RefersToItself(const IfrOpcode& check) {
    for (const IfrOpcode& opcode : check.Scope()) {
        if (opcode.Code() == EFI_IFR_THIS_OP) {
            return true;
        }
    }
    return false;
}

// A rule's id is no question's: its record has no value to read.
bool HasQuestionId(const CONTROL_INFO& control, EFI_QUESTION_ID question_id) {
    return control.QuestionId == question_id && control.Type != CONTROL_TYPE_RULE;
}

// On the page itself, a check's references reach only its own record, and others' reach no check.
const CONTROL_INFO* FindReferredControl(const PAGE_INFO& home, EFI_QUESTION_ID question_id) {
    for (const CONTROL_INFO* control : home.Controls) {
        const bool in_reach =
            gCurrentCheckOpcode ? control->Condition == gCurrentCheckOpcode : !IsCheckRecord(*control);
        if (in_reach && HasQuestionId(*control, question_id)) {
            return control;
        }
    }
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle != home.HiiHandle) {
            continue;
        }
        for (const CONTROL_INFO* control : page.Controls) {
            if (HasQuestionId(*control, question_id)) {
                return control;
            }
        }
    }
    return nullptr;
}

// The string's id, adding it to the formset in every language when it has none yet.
void GiveStringId(EFI_HII_HANDLE handle, IFR_VALUE& value) {
    if (value.IsString() && value.Text && value.Number == 0) {
        value.Number = AddStringAllLanguages(handle, *value.Text);
    }
}

class Evaluator {
public:
    Evaluator(const CONTROL_INFO& control, size_t& rule_references)
        : control_(control), rule_references_(rule_references) {}

    // The expression ends at the first opcode that is not an operand or an operator.
    EFI_STATUS Run(IfrOpcode opcode, IFR_VALUE& result) {
        for (; const std::optional<EFI_STATUS> status = Apply(opcode); opcode = opcode.Next()) {
            if (*status == kEndWithoutResult) {
                result = IFR_VALUE::Unsigned(0, EFI_IFR_TYPE_OTHER);
                return EFI_SUCCESS;
            }
            if (EFI_ERROR(*status)) {
                return *status;
            }
        }
        const EFI_STATUS status = stack_.Pop(result);
        return stack_.empty() ? status : EFI_INVALID_PARAMETER;
    }

private:
    std::optional<EFI_STATUS> Apply(const IfrOpcode& opcode) {
        std::optional<EFI_STATUS> status = ApplyReference(opcode);
        status = status ? status : ApplyLogic(opcode);
        status = status ? status : ApplyNumberOperator(opcode, stack_);
        return status ? status : ApplyStringOperator(opcode, stack_);
    }

    std::optional<EFI_STATUS> ApplyReference(const IfrOpcode& opcode) {
        switch (opcode.Code()) {
        case EFI_IFR_EQ_ID_VAL_OP:
        case EFI_IFR_EQ_ID_ID_OP:
        case EFI_IFR_EQ_ID_VAL_LIST_OP:
            return TestQuestion(opcode);
        case EFI_IFR_QUESTION_REF1_OP:
            return PushQuestion(opcode.Operand<EFI_QUESTION_ID>(), control_.PageId);
        case EFI_IFR_QUESTION_REF2_OP:
        case EFI_IFR_QUESTION_REF3_OP:
        case EFI_IFR_STRING_REF2_OP:
            return PushByIdOnStack(opcode);
        case EFI_IFR_STRING_REF1_OP:
            return PushString(opcode.Operand<EFI_STRING_ID>());
        case EFI_IFR_THIS_OP:
            return PushThis();
        case EFI_IFR_RULE_REF_OP:
            return PushRule(opcode.Operand<UINT8>());
        default:
            return std::nullopt;
        }
    }

    std::optional<EFI_STATUS> ApplyLogic(const IfrOpcode& opcode) {
        switch (opcode.Code()) {
        case EFI_IFR_TRUE_OP:
            gExpressionSawTrue = true;
            return stack_.Push(IFR_VALUE::Boolean(true));
        case EFI_IFR_FALSE_OP:
            return stack_.Push(IFR_VALUE::Boolean(false));
        case EFI_IFR_ZERO_OP:
            return stack_.Push(IFR_VALUE::Unsigned(0, EFI_IFR_TYPE_NUM_SIZE_8));
        case EFI_IFR_ONE_OP:
            return stack_.Push(IFR_VALUE::Unsigned(1, EFI_IFR_TYPE_NUM_SIZE_8));
        case EFI_IFR_ONES_OP:
            return stack_.Push(IFR_VALUE::Unsigned(~UINT64{0}));
        case EFI_IFR_UNDEFINED_OP:
            return stack_.Push({});
        case EFI_IFR_VERSION_OP:
            return stack_.Push(IFR_VALUE::Unsigned(kIfrVersion, EFI_IFR_TYPE_NUM_SIZE_16));
        case EFI_IFR_AND_OP:
        case EFI_IFR_OR_OP:
            return Combine(opcode.Code());
        case EFI_IFR_NOT_OP:
        case EFI_IFR_BITWISE_NOT_OP:
            return Invert(opcode.Code());
        case EFI_IFR_CONDITIONAL_OP:
            return Choose();
        case EFI_IFR_DUP_OP:
            return Duplicate();
        default:
            return std::nullopt;
        }
    }

    EFI_STATUS Combine(EFI_IFR_OPCODE code) {
        IFR_VALUE left, right;
        if (const EFI_STATUS status = stack_.Pop(left, right); EFI_ERROR(status)) {
            return status;
        }
        if (!left.IsBoolean() || !right.IsBoolean()) {
            return EFI_INVALID_PARAMETER;
        }
        const bool truth = code == EFI_IFR_AND_OP ? left.IsTrue() && right.IsTrue() : left.IsTrue() || right.IsTrue();
        return stack_.Push(IFR_VALUE::Boolean(truth));
    }

    EFI_STATUS Invert(EFI_IFR_OPCODE code) {
        IFR_VALUE value;
        if (const EFI_STATUS status = stack_.Pop(value); EFI_ERROR(status)) {
            return status;
        }
        if (code == EFI_IFR_NOT_OP) {
            return value.IsBoolean() ? stack_.Push(IFR_VALUE::Boolean(!value.IsTrue())) : EFI_INVALID_PARAMETER;
        }
        return value.IsScalar() ? stack_.Push(IFR_VALUE::Unsigned(~value.Number)) : EFI_INVALID_PARAMETER;
    }

    EFI_STATUS Choose() {
        IFR_VALUE condition, if_true, if_false;
        if (const EFI_STATUS status = stack_.Pop(condition, if_true, if_false); EFI_ERROR(status)) {
            return status;
        }
        return condition.IsBoolean() ? stack_.Push(condition.IsTrue() ? if_true : if_false) : EFI_INVALID_PARAMETER;
    }

    EFI_STATUS Duplicate() {
        IFR_VALUE value;
        EFI_STATUS status = stack_.Pop(value);
        for (int copy = 0; copy < 2 && !EFI_ERROR(status); ++copy) {
            status = stack_.Push(value);
        }
        return status;
    }

    EFI_STATUS TestQuestion(const IfrOpcode& test) {
        IFR_VALUE value;
        EFI_STATUS status = ReadQuestionValue(test.Operand<EFI_QUESTION_ID>(), control_.PageId, value);
        IFR_VALUE other = IFR_VALUE::Unsigned(test.As<EFI_IFR_EQ_ID_VAL>().Value);
        if (!EFI_ERROR(status) && test.Code() == EFI_IFR_EQ_ID_ID_OP) {
            status = ReadQuestionValue(test.As<EFI_IFR_EQ_ID_ID>().QuestionId2, control_.PageId, other);
        }
        if (EFI_ERROR(status)) {
            return status;
        }
        if (test.Code() != EFI_IFR_EQ_ID_VAL_LIST_OP) {
            return stack_.Push(IFR_VALUE::Boolean(value.Number == other.Number));
        }
        std::vector<UINT16> list = LoadArray<UINT16>(Tail(test.Data(), sizeof(EFI_IFR_EQ_ID_VAL_LIST)));
        list.resize(std::min<size_t>(list.size(), test.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength));
        return stack_.Push(IFR_VALUE::Boolean(std::ranges::count(list, static_cast<UINT16>(value.Number)) > 0));
    }

    EFI_STATUS PushQuestion(EFI_QUESTION_ID question_id, size_t page_index) {
        IFR_VALUE value;
        const EFI_STATUS status = ReadQuestionValue(question_id, page_index, value);
        return EFI_ERROR(status) ? status : stack_.Push(value);
    }

    EFI_STATUS PushByIdOnStack(const IfrOpcode& opcode) {
        IFR_VALUE operand;
        if (const EFI_STATUS status = stack_.Pop(operand); EFI_ERROR(status)) {
            return status;
        }
        const auto id = static_cast<UINT16>(operand.Number);
        if (!operand.IsUnsigned() || id != operand.Number) {
            return EFI_NOT_FOUND;
        }
        if (opcode.Code() == EFI_IFR_STRING_REF2_OP) {
            return GetText(id) ? PushString(id) : stack_.Push(IFR_VALUE::String(u""));
        }
        const auto reference = opcode.As<EFI_IFR_QUESTION_REF3>();
        if (reference.Guid != EFI_GUID{}) {
            const std::optional<UINT16> page = FindFirstPageOfFormSet(reference.Guid);
            return page ? PushQuestion(id, *page) : EFI_NOT_FOUND;
        }
        const std::optional<std::u16string> device = GetText(reference.DevicePath);
        const std::vector<UINT16> pages = device ? FindFormSetsOfDevice(*device) : std::vector<UINT16>();
        // Which of several devices is meant cannot be told: the expression ends there without a value.
        if (pages.size() > 1) {
            return kEndWithoutResult;
        }
        return PushQuestion(id, pages.empty() ? control_.PageId : pages.front());
    }

    EFI_STATUS PushThis() { return PushQuestion(control_.QuestionId, control_.PageId); }

    EFI_STATUS PushString(EFI_STRING_ID id) { return stack_.Push(IFR_VALUE::String(GetText(id), id)); }

    EFI_STATUS PushRule(UINT8 rule_id) {
        if (++rule_references_ > kMaxRuleReferences) {
            return EFI_OUT_OF_RESOURCES;
        }
        for (size_t position = 0; const CONTROL_INFO* rule = GetPageControl(control_.PageId, position); ++position) {
            if (rule->Type == CONTROL_TYPE_RULE && rule->QuestionId == rule_id) {
                IFR_VALUE value;
                const EFI_STATUS status = Evaluator(control_, rule_references_).Run(rule->Condition, value);
                return EFI_ERROR(status) ? status : stack_.Push(std::move(value));
            }
        }
        return EFI_NOT_FOUND;
    }

    std::optional<std::u16string> GetText(EFI_STRING_ID id) const {
        return id != 0 && id != kNoString ? GetHiiString(control_.HiiHandle, id) : std::nullopt;
    }

    const CONTROL_INFO& control_;
    size_t& rule_references_;
    OperandStack stack_;
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, const IfrOpcode& start, IFR_VALUE& result) {
    const EFI_IFR_OPCODE code = start.Code();
    if (!IsVisibilityCondition(code) && !IsValidityCheck(code) && code != EFI_IFR_VALUE_OP) {
        result = IFR_VALUE::Unsigned(0, EFI_IFR_TYPE_OTHER);
        return EFI_SUCCESS;
    }
    const IfrOpcode outer_check = std::exchange(gCurrentCheckOpcode, IsValidityCheck(code) ? start : IfrOpcode());
    size_t rule_references = 0;
    const EFI_STATUS status = Evaluator(control, rule_references).Run(start.Next(), result);
    gCurrentCheckOpcode = outer_check;
    GiveStringId(control.HiiHandle, result);
    return status;
}

Bytes EvaluateDefaultValue(const CONTROL_INFO& control) {
    IFR_VALUE value;
    if (EFI_ERROR(EvaluateExpression(control, control.Question.FindInScope(EFI_IFR_DEFAULT_OP).Next(), value))) {
        return {};
    }
    const size_t width = GetControlValueWidth(control);
    // A text question stores the text itself, where its string id would read as two characters of nonsense.
    if (value.Text && (control.Type == CONTROL_TYPE_STRING || control.Type == CONTROL_TYPE_PASSWORD)) {
        return TextToStorage(*value.Text, width);
    }
    // Cut to the question's width: a 64-bit result must not run over the fields after it.
    Bytes stored = ToBytes(BytesOf(value.Number));
    stored.resize(value.IsScalar() || value.IsString() ? width : 0);
    return stored;
}

EFI_STATUS ReadQuestionValue(EFI_QUESTION_ID question_id, size_t page_index, IFR_VALUE& value) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    if (!page || !page->HiiHandle) {
        return EFI_NOT_FOUND;
    }
    const CONTROL_INFO* found = FindReferredControl(*page, question_id);
    if (!found) {
        value = IFR_VALUE::Unsigned(0);
        return EFI_SUCCESS;
    }
    if (!IsCheckRecord(*found)) {
        value = IFR_VALUE::Unsigned(GetControlNumber(*found));
        return EFI_SUCCESS;
    }
    // A check that refers to itself stands for the question it guards.
    const CONTROL_INFO* question = RefersToItself(found->Check) ? FindCheckedQuestion(*found) : nullptr;
    if (!question) {
        return EFI_UNSUPPORTED;
    }
    if (question->Type != CONTROL_TYPE_STRING) {
        value = IFR_VALUE::Unsigned(GetControlNumber(*question));
        return EFI_SUCCESS;
    }
    // A text that was never entered cannot be wrong yet.
    const std::u16string text = LoadString16(GetControlValue(*question).value_or(Bytes()));
    if (text.empty()) {
        return EFI_NOT_STARTED;
    }
    value = IFR_VALUE::String(text);
    return EFI_SUCCESS;
}
