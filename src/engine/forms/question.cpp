#include "engine/forms/question.h"

#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"
#include "string_ids.h"

namespace {

enum class Limit { kMinimum, kMaximum, kStep };

// Marks the options of a list that was built at run time.
constexpr UINT8 kRunTimeOptionFlag = 0x01;

bool HasPromptAndHelp(EFI_IFR_OPCODE code) {
    return IsQuestionOpcode(code) || code == EFI_IFR_RESET_BUTTON_OP;
}

UINT64 GetNumericLimit(const IfrOpcode& opcode, Limit limit) {
    const size_t width = GetQuestionWidth(opcode);
    const size_t offset = sizeof(EFI_IFR_NUMERIC) + static_cast<size_t>(limit) * width;
    return LoadUnsigned(Slice(opcode.Data(), offset, width).value_or(ByteSpan()));
}

// Calls `visit` with each option of the question until it returns false.
template <typename Visit>
void ForEachShownOption(const CONTROL_INFO& control, Visit visit) {
    size_t suppressed_until = 0;
    for (const IfrOpcode& opcode : control.Question.Scope()) {
        if (opcode.Offset() < suppressed_until) {
            continue;
        }
        if (opcode.Code() == EFI_IFR_SUPPRESS_IF_OP &&
            CheckConditionAt(control, opcode, opcode.Next()) == CONDITION_SUPPRESS) {
            suppressed_until = opcode.Last().Offset();
        } else if (opcode.Code() == EFI_IFR_ONE_OF_OPTION_OP && !visit(opcode)) {
            return;
        }
    }
}

// A control's opcodes, from its outermost condition to the end of its question, while they are being changed.
class OpcodeEditor {
public:
    explicit OpcodeEditor(CONTROL_INFO& control)
        : control_(control), start_(control.Condition ? control.Condition.Offset() : control.Question.Offset()) {
        if (const IfrOpcode last = control.Question.Last()) {
            ifr_ = ToBytes(Slice(last.Run(), start_, last.Offset() + last.Length() - start_).value_or(ByteSpan()));
        }
    }

    bool Put(const IfrOpcode& opcode, size_t offset, UINT16 value) {
        return Fits(opcode.Length(), offset, sizeof(value)) && Store(ifr_, opcode.Offset() - start_ + offset, value);
    }

    bool ReplaceQuestionScope(ByteSpan scope) {
        if (ifr_.empty() || !control_.Question.OpensScope()) {
            return false;
        }
        ifr_.resize(control_.Question.Offset() - start_ + control_.Question.Length());
        ifr_.insert(ifr_.end(), scope.begin(), scope.end());
        return true;
    }

    bool Commit() {
        const IfrOpcode question = IfrOpcode::Copy(ifr_, control_.Question.Offset() - start_);
        if (!question) {
            return false;
        }
        control_.Question = question;
        if (control_.Condition) {
            control_.Condition = question.At(0);
        }
        return true;
    }

private:
    CONTROL_INFO& control_;
    size_t start_;
    Bytes ifr_;
};

bool PutField(CONTROL_INFO& control, const IfrOpcode& opcode, size_t offset, UINT16 value) {
    OpcodeEditor editor(control);
    return editor.Put(opcode, offset, value) && editor.Commit();
}

}  // namespace

size_t GetNumberWidth(UINT8 type) {
    return size_t{1} << (type <= EFI_IFR_TYPE_NUM_SIZE_64 ? type : EFI_IFR_TYPE_NUM_SIZE_8);
}

EFI_STRING_ID GetPromptStringId(const IfrOpcode& opcode) {
    return HasPromptAndHelp(opcode.Code()) ? opcode.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

EFI_STRING_ID GetHelpStringId(const IfrOpcode& opcode) {
    const bool has_help = HasPromptAndHelp(opcode.Code()) || opcode.Code() == EFI_IFR_TEXT_OP;
    return has_help ? opcode.As<EFI_IFR_STATEMENT>().Help : 0;
}

EFI_STRING_ID GetTitleStringId(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_FORM_OP:
        return opcode.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP:
        return opcode.As<EFI_IFR_SUBTITLE>().Prompt;
    case EFI_IFR_FORM_SET_OP:
        return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default:
        return 0;
    }
}

UINT64 GetQuestionMinimum(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_NUMERIC_OP:
        return GetNumericLimit(opcode, Limit::kMinimum);
    case EFI_IFR_PASSWORD_OP:
        return opcode.As<EFI_IFR_PASSWORD>().MinSize;
    case EFI_IFR_STRING_OP:
        return opcode.As<EFI_IFR_STRING>().MinSize;
    default:
        return 0;
    }
}

UINT64 GetQuestionMaximum(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_NUMERIC_OP:
        return GetNumericLimit(opcode, Limit::kMaximum);
    case EFI_IFR_PASSWORD_OP:
        return opcode.As<EFI_IFR_PASSWORD>().MaxSize;
    case EFI_IFR_STRING_OP:
        return opcode.As<EFI_IFR_STRING>().MaxSize;
    default:
        return 0;
    }
}

UINT64 GetQuestionStep(const IfrOpcode& opcode) {
    return opcode.Code() == EFI_IFR_NUMERIC_OP ? GetNumericLimit(opcode, Limit::kStep) : 0;
}

size_t GetQuestionWidth(const IfrOpcode& opcode) {
    switch (opcode.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
        return GetNumberWidth(opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_CHECKBOX_OP:
        return sizeof(BOOLEAN);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
        return GetQuestionMaximum(opcode) * sizeof(CHAR16);
    case EFI_IFR_DATE_OP:
        return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP:
        return sizeof(EFI_HII_TIME);
    default:
        return 0;
    }
}

size_t GetControlValueWidth(const CONTROL_INFO& control) {
    const IfrOpcode& question = control.Question;
    switch (question.Code()) {
    case EFI_IFR_TEXT_OP:
        return sizeof(EFI_STRING_ID);
    case EFI_IFR_ORDERED_LIST_OP:
        // By the first option even while it is suppressed: what a list occupies cannot depend on other values.
        return question.As<EFI_IFR_ORDERED_LIST>().MaxContainers *
               GetNumberWidth(question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP).As<EFI_IFR_ONE_OF_OPTION>().Type);
    default:
        return GetQuestionWidth(question);
    }
}

UINT8 GetClockStorage(const IfrOpcode& opcode) {
    const bool is_clock = opcode.Code() == EFI_IFR_DATE_OP || opcode.Code() == EFI_IFR_TIME_OP;
    return is_clock ? opcode.As<EFI_IFR_DATE>().Flags & QF_STORAGE : QF_STORAGE_NORMAL;
}

QuestionOptions GetOptionList(const CONTROL_INFO& control) {
    if (control.Question.Code() == EFI_IFR_CHECKBOX_OP) {
        return {gEngineHiiHandle, {{kStrDisabled, 0}, {kStrEnabled, 1}}};
    }
    QuestionOptions options{control.HiiHandle, {}};
    ForEachShownOption(control, [&](const IfrOpcode& opcode) {
        const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
        const auto value = opcode.Read<UINT64>(sizeof(option));
        options.Items.push_back({option.Option, LoadUnsigned(BytesOf(value).first(GetNumberWidth(option.Type)))});
        return true;
    });
    return options;
}

OptionValueType GetOptionValueType(const CONTROL_INFO& control) {
    OptionValueType result;
    ForEachShownOption(control, [&](const IfrOpcode& opcode) {
        if (const UINT8 type = opcode.As<EFI_IFR_ONE_OF_OPTION>().Type; type <= EFI_IFR_TYPE_NUM_SIZE_64) {
            result = {type, GetNumberWidth(type)};
        }
        return false;
    });
    return result;
}

UINT16 GetSuppressIfValue(const IfrOpcode& condition, const IfrOpcode& opcode) {
    if (condition.Code() != EFI_IFR_SUPPRESS_IF_OP) {
        return kNoSuppressIfValue;
    }
    std::optional<UINT16> value;
    for (const IfrOpcode& inner : condition.Scope()) {
        if (inner == opcode) {
            return value.value_or(kNoSuppressIfValue);
        }
        if (inner.Code() == EFI_IFR_SUPPRESS_IF_OP) {
            value.reset();
        } else if (inner.Code() == EFI_IFR_EQ_ID_VAL_OP && !value) {
            value = UINT16{inner.As<EFI_IFR_EQ_ID_VAL>().Value};
        }
    }
    return kNoSuppressIfValue;
}

std::optional<size_t> FindControlIndexByQuestionId(size_t page_index, EFI_QUESTION_ID question_id) {
    for (size_t position = 0; const CONTROL_INFO* control = GetPageControl(page_index, position); ++position) {
        if (IsQuestionOpcode(control->Question.Code()) && control->QuestionId == question_id) {
            return position;
        }
    }
    return std::nullopt;
}

bool CloneQuestionForOptions(CONTROL_INFO& control, std::span<const QuestionOption> options,
                             std::optional<size_t> current) {
    const IfrOpcode model = control.Question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP);
    if (!model) {
        return false;
    }
    auto record = model.As<EFI_IFR_ONE_OF_OPTION>();
    const size_t width = GetNumberWidth(record.Type);
    record.Header.Length = sizeof(record) + width;
    record.Header.Scope = 0;

    ByteWriter scope;
    for (size_t i = 0; i < options.size(); ++i) {
        record.Option = options[i].StringId;
        record.Flags = kRunTimeOptionFlag | (current == i ? EFI_IFR_OPTION_DEFAULT : 0);
        scope.Write(record).Append(BytesOf(options[i].Value).first(width));
    }
    scope.U8(EFI_IFR_END_OP).U8(sizeof(EFI_IFR_OP_HEADER));

    OpcodeEditor editor(control);
    return editor.ReplaceQuestionScope(scope.bytes()) && editor.Commit();
}

bool SetPromptStringId(CONTROL_INFO& control, EFI_STRING_ID prompt) {
    if (!PutField(control, control.Question, offsetof(EFI_IFR_STATEMENT, Prompt), prompt)) {
        return false;
    }
    control.PromptId = prompt;
    return true;
}

bool SetHelpStringId(CONTROL_INFO& control, EFI_STRING_ID help) {
    if (!PutField(control, control.Question, offsetof(EFI_IFR_STATEMENT, Help), help)) {
        return false;
    }
    control.HelpId = help;
    return true;
}

bool SetConditionTestValue(CONTROL_INFO& control, UINT16 value) {
    const IfrOpcode test = FindConditionTestOpcode(control).Opcode;
    return PutField(control, test, GetTestedValueOffset(test), value);
}
