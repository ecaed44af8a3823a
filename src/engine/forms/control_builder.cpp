#include "engine/forms/control_builder.h"

#include "engine/forms/ifr_value.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"

namespace {

constexpr EFI_GUID kCheckboxMarkerGuid = Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

// The default store whose DEFAULT opcodes give a question's manufacturing default.
constexpr UINT16 kManufacturingDefaultId = EFI_IFR_OPTION_DEFAULT_MFG;

constexpr UINT8 kRefreshTicksPerSecond = 5;
constexpr UINT8 kSlowestRefresh = 255;

CONTROL_TYPE GetCheckboxControlType(const IfrOpcode& checkbox) {
    for (const IfrOpcode& opcode : checkbox.Scope()) {
        if (opcode.Code() == EFI_IFR_GUID_OP && opcode.Operand<EFI_GUID>() == kCheckboxMarkerGuid) {
            return CONTROL_TYPE_CHECKBOX_MARKED;
        }
    }
    return CONTROL_TYPE_CHECKBOX;
}

// The value of that IFR type at `offset` of the opcode; empty for a type that has none.
Bytes CopyTypedValue(const IfrOpcode& opcode, size_t offset, UINT8 type) {
    Bytes value = ToBytes(Tail(opcode.Data(), offset));
    switch (type) {
    case EFI_IFR_TYPE_TIME:
        value.resize(sizeof(EFI_HII_TIME));
        break;
    case EFI_IFR_TYPE_DATE:
        value.resize(sizeof(EFI_HII_DATE));
        break;
    case EFI_IFR_TYPE_STRING:
        value.resize(sizeof(EFI_STRING_ID));
        break;
    case EFI_IFR_TYPE_REF:
        value.resize(sizeof(EFI_HII_REF));
        break;
    case EFI_IFR_TYPE_BUFFER:
        break;
    default:
        value.resize(type <= EFI_IFR_TYPE_BOOLEAN ? GetNumberWidth(type) : 0);
    }
    return value;
}

// A DEFAULT of type OTHER has a fixed value when its expression is a single constant.
Bytes ReadConstantDefault(const IfrOpcode& default_opcode) {
    const IfrOpcode expression = default_opcode.FindInScope(EFI_IFR_VALUE_OP).Next();
    const std::optional<IFR_VALUE> constant = ReadConstant(expression);
    if (!constant || expression.Next().Code() != EFI_IFR_END_OP) {
        return {};
    }
    return ToBytes(BytesOf(constant->Number).first(GetNumberWidth(constant->Type)));
}

void ReadDefaultOpcode(const IfrOpcode& opcode, CONTROL_INFO& control) {
    const auto header = opcode.As<EFI_IFR_DEFAULT>();
    Bytes value = header.Type == EFI_IFR_TYPE_OTHER ? ReadConstantDefault(opcode)
                                                    : CopyTypedValue(opcode, sizeof(header), header.Type);
    if ((header.Type == EFI_IFR_TYPE_OTHER && value.empty()) ||
        (header.Type > EFI_IFR_TYPE_BUFFER && opcode.OpensScope())) {
        control.Flags |= kControlDefaultByExpression;
        // The store still lists it, so that loading that store starts from a known value before the expression runs.
        // The value is only a placeholder: as the question's default it would put a number that nobody gave into the
        // default images.
        control.Defaults.push_back({header.DefaultId, std::move(value)});
        return;
    }
    if (header.Type == EFI_IFR_TYPE_STRING && control.Type == CONTROL_TYPE_STRING) {
        const auto text = GetHiiString(control.HiiHandle, static_cast<EFI_STRING_ID>(LoadUnsigned(value)));
        value = TextToStorage(text.value_or(u""), GetQuestionWidth(control.Question));
    }
    if (header.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD) {
        control.StdDefault = value;
    } else if (header.DefaultId == kManufacturingDefaultId) {
        control.MfgDefault = value;
    }
    control.Defaults.push_back({header.DefaultId, std::move(value)});
}

void ReadOptionDefault(const IfrOpcode& opcode, CONTROL_INFO& control) {
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    if (option.Flags & EFI_IFR_OPTION_DEFAULT) {
        control.StdDefault = CopyTypedValue(opcode, sizeof(option), option.Type);
    }
    if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) {
        control.MfgDefault = CopyTypedValue(opcode, sizeof(option), option.Type);
    }
}

// A default must cover its question's storage and nothing else.
void FitDefaultsToStorage(CONTROL_INFO& control) {
    size_t width = std::max(control.StdDefault.size(), control.MfgDefault.size());
    if (const size_t storage = GetControlValueWidth(control); width != 0 && storage != 0) {
        width = storage;
    }
    control.StdDefault.resize(width);
    control.MfgDefault.resize(width);
}

void ReadQuestionDefaults(CONTROL_INFO& control) {
    if (control.Question.Code() == EFI_IFR_CHECKBOX_OP) {
        const UINT8 flags = control.Question.As<EFI_IFR_CHECKBOX>().Flags;
        control.StdDefault = {(flags & EFI_IFR_CHECKBOX_DEFAULT) != 0};
        control.MfgDefault = {(flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0};
    }
    for (const IfrOpcode& opcode : control.Question.Scope()) {
        if (opcode.Code() == EFI_IFR_ONE_OF_OPTION_OP) {
            ReadOptionDefault(opcode, control);
        } else if (opcode.Code() == EFI_IFR_DEFAULT_OP) {
            ReadDefaultOpcode(opcode, control);
        }
    }
    FitDefaultsToStorage(control);
}

void ReadQuestionFlags(CONTROL_INFO& control) {
    const UINT8 flags = control.Question.As<EFI_IFR_QUESTION>().QuestionFlags;
    control.Flags |= (flags & EFI_IFR_FLAG_RESET_REQUIRED ? kControlResetRequired : 0) |
                     (flags & EFI_IFR_FLAG_READ_ONLY ? kControlReadOnly : 0) |
                     (flags & EFI_IFR_FLAG_CALLBACK ? kControlInteractive : 0);
    if (GetClockStorage(control.Question) == QF_STORAGE_TIME) {
        control.RefreshInterval = kRefreshTicksPerSecond;
    } else if (control.Type == CONTROL_TYPE_ACTION &&
               GetSuppressIfValue(control.Condition, control.Question) == kPeriodicActionMarker) {
        control.RefreshInterval = 1;
    }
    for (const IfrOpcode& opcode : control.Question.Scope()) {
        switch (opcode.Code()) {
        case EFI_IFR_REFRESH_OP:
            control.RefreshInterval = std::min<int>(opcode.Operand<UINT8>() * kRefreshTicksPerSecond, kSlowestRefresh);
            break;
        case EFI_IFR_REFRESH_ID_OP:
            control.Flags |= kControlRefreshByEvent;
            break;
        case EFI_IFR_LOCKED_OP:
            control.Flags |= kControlReadOnly;
            break;
        case EFI_IFR_VARSTORE_DEVICE_OP:
            control.DevicePathId = opcode.Operand<EFI_STRING_ID>();
            break;
        default:
            break;
        }
    }
}

}  // namespace

CONTROL_TYPE GetControlType(const IfrOpcode& opcode) {
    static constexpr std::pair<EFI_IFR_OPCODE, CONTROL_TYPE> kTypes[] = {
        {EFI_IFR_REF_OP, CONTROL_TYPE_SUBMENU},
        {EFI_IFR_TEXT_OP, CONTROL_TYPE_TEXT},
        {EFI_IFR_DATE_OP, CONTROL_TYPE_DATE},
        {EFI_IFR_TIME_OP, CONTROL_TYPE_TIME},
        {EFI_IFR_ONE_OF_OP, CONTROL_TYPE_ONE_OF},
        {EFI_IFR_SUBTITLE_OP, CONTROL_TYPE_SUBTITLE},
        {EFI_IFR_INCONSISTENT_IF_OP, CONTROL_TYPE_INCONSISTENT_IF},
        {EFI_IFR_NUMERIC_OP, CONTROL_TYPE_NUMERIC},
        {EFI_IFR_PASSWORD_OP, CONTROL_TYPE_PASSWORD},
        {EFI_IFR_ORDERED_LIST_OP, CONTROL_TYPE_ORDERED_LIST},
        {EFI_IFR_STRING_OP, CONTROL_TYPE_STRING},
        {EFI_IFR_NO_SUBMIT_IF_OP, CONTROL_TYPE_NO_SUBMIT_IF},
        {EFI_IFR_ACTION_OP, CONTROL_TYPE_ACTION},
        {EFI_IFR_RESET_BUTTON_OP, CONTROL_TYPE_RESET_BUTTON},
        {EFI_IFR_RULE_OP, CONTROL_TYPE_RULE},
    };
    if (opcode.Code() == EFI_IFR_CHECKBOX_OP) {
        return GetCheckboxControlType(opcode);
    }
    const auto* found = std::ranges::find(kTypes, opcode.Code(), &std::pair<EFI_IFR_OPCODE, CONTROL_TYPE>::first);
    return found != std::end(kTypes) ? found->second : CONTROL_TYPE_NONE;
}

CONTROL_INFO BuildControl(EFI_HII_HANDLE handle, const IfrOpcode& opcode, const IfrOpcode& condition) {
    CONTROL_INFO control;
    control.HiiHandle = handle;
    control.Type = GetControlType(opcode);
    control.Flags = kControlVisible;
    control.Condition = condition;
    if (IsValidityCheck(opcode.Code())) {
        control.Check = opcode;
        return control;
    }
    control.Question = opcode;
    if (control.Type == CONTROL_TYPE_RULE) {
        control.QuestionId = opcode.Operand<UINT8>();
        control.Condition = opcode.Next();
        return control;
    }
    control.PromptId = opcode.As<EFI_IFR_STATEMENT>().Prompt;
    control.HelpId = GetHelpStringId(opcode);
    if (IsQuestionOpcode(opcode.Code())) {
        control.QuestionId = opcode.As<EFI_IFR_QUESTION>().QuestionId;
        ReadQuestionFlags(control);
        ReadQuestionDefaults(control);
    }
    return control;
}

bool HasValueExpression(const IfrOpcode& question) {
    return question.FindInScope(EFI_IFR_MAP_OP) || question.FindInScope(EFI_IFR_READ_OP) ||
           question.FindInScope(EFI_IFR_WRITE_OP);
}
