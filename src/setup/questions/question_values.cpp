#include "setup/questions/question_values.h"

#include <algorithm>
#include <bit>

#include "engine/forms/conditions.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"

namespace {

UI_DISPLAY_BASE GetDisplayBase(const CONTROL_INFO& numeric) {
    if (numeric.Question.Code() != EFI_IFR_NUMERIC_OP) {
        return UI_BASE_HEX;
    }
    const UINT8 display = numeric.Question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY;
    return display == UI_BASE_SIGNED || display == UI_BASE_HEX ? UI_DISPLAY_BASE{display} : UI_BASE_UNSIGNED;
}

std::optional<size_t> FindDefaultOption(const CONTROL_INFO& one_of, const QuestionOptions& options) {
    UINT64 value = 0;
    const size_t width = std::min(GetQuestionWidth(one_of.Question), sizeof(value));
    const EFI_STATUS status = GetCachedValue(one_of.VariableIndex, one_of.VarOffset, width, &value, true);
    return EFI_ERROR(status) ? std::nullopt : FindOption(options, value);
}

size_t RepairOption(const CONTROL_INFO& one_of, const QuestionOptions& options) {
    const std::optional<size_t> standard = FindDefaultOption(one_of, options);
    if (standard && !EFI_ERROR(SetControlNumber(one_of, options.Items[*standard].Value))) {
        return *standard;
    }
    const auto smallest = std::ranges::min_element(options.Items, {}, &QuestionOption::Value);
    SetControlNumber(one_of, smallest->Value);
    return static_cast<size_t>(smallest - options.Items.begin());
}

}  // namespace

bool IsSetting(const CONTROL_INFO& control) {
    return control.Type == CONTROL_TYPE_ONE_OF || control.Type == CONTROL_TYPE_CHECKBOX ||
           control.Type == CONTROL_TYPE_NUMERIC || control.Type == CONTROL_TYPE_STRING;
}

CONTROL_STATE GetQuestionState(const CONTROL_INFO& control) {
    const CONDITION_KIND condition = CheckControlConditions(control);
    if (condition == CONDITION_SUPPRESS || !control.HiiHandle) {
        return CONTROL_STATE_HIDDEN;
    }
    if (condition == CONDITION_GRAYOUT) {
        return CONTROL_STATE_DISABLED;
    }
    // A failing check has its own message to show; only a question under no condition shows its lock.
    return condition == CONDITION_NONE && control.Has(kControlReadOnly) ? CONTROL_STATE_DISABLED : CONTROL_STATE_NORMAL;
}

std::u16string GetQuestionString(const CONTROL_INFO& control, EFI_STRING_ID id) {
    return id == 0 || id == kNoString ? u"" : GetHiiString(control.HiiHandle, id).value_or(u"");
}

UI_VALUE_KIND GetNumericKind(const CONTROL_INFO& numeric) {
    constexpr UI_VALUE_KIND kSigned[] = {UI_VALUE_INT8, UI_VALUE_INT16, UI_VALUE_INT32, UI_VALUE_INT64};
    constexpr UI_VALUE_KIND kUnsigned[] = {UI_VALUE_UINT8, UI_VALUE_UINT16, UI_VALUE_UINT32, UI_VALUE_UINT64};
    const size_t width = GetQuestionWidth(numeric.Question);
    if (!std::has_single_bit(width) || width > sizeof(UINT64)) {
        return UI_VALUE_NONE;
    }
    return (GetDisplayBase(numeric) == UI_BASE_SIGNED ? kSigned : kUnsigned)[std::countr_zero(width)];
}

UI_DATA_RANGE GetNumericRange(const CONTROL_INFO& numeric) {
    const IfrOpcode& opcode = numeric.Question;
    return {GetQuestionMinimum(opcode), GetQuestionMaximum(opcode), GetQuestionStep(opcode), GetDisplayBase(numeric)};
}

UI_DATA_TEXT_LIMITS GetTextLimits(const CONTROL_INFO& control) {
    return {static_cast<UINT16>(GetQuestionMinimum(control.Question)),
            static_cast<UINT16>(GetQuestionMaximum(control.Question))};
}

std::optional<size_t> FindOption(const QuestionOptions& options, UINT64 value) {
    const auto found = std::ranges::find(options.Items, value, &QuestionOption::Value);
    return found == options.Items.end() ? std::nullopt : std::optional<size_t>(found - options.Items.begin());
}

UI_DATA_OPTIONS GetOptionTexts(const CONTROL_INFO& one_of) {
    const QuestionOptions options = GetOptionList(one_of);
    UI_DATA_OPTIONS texts;
    for (const QuestionOption& option : options.Items) {
        texts.Rows.push_back(GetHiiString(options.HiiHandle, option.StringId).value_or(u""));
    }
    return texts;
}

std::optional<size_t> GetShownOption(const CONTROL_INFO& one_of) {
    const QuestionOptions options = GetOptionList(one_of);
    if (options.Items.empty() || GetQuestionState(one_of) == CONTROL_STATE_HIDDEN) {
        return std::nullopt;
    }
    if (IsDeletionList(one_of)) {
        return 0;
    }
    if (const std::optional<size_t> current = FindOption(options, GetControlNumber(one_of))) {
        return current;
    }
    return IsOrderSlot(one_of) ? 0 : RepairOption(one_of, options);
}

bool IsDeletionList(const CONTROL_INFO& one_of) {
    return one_of.VariableIndex == VARIABLE_INDEX_DELETE_BOOT_OPTION ||
           one_of.VariableIndex == VARIABLE_INDEX_DELETE_DRIVER_OPTION;
}

bool IsOrderSlot(const CONTROL_INFO& one_of) {
    return one_of.VariableIndex == VARIABLE_INDEX_BOOT_ORDER || one_of.VariableIndex == VARIABLE_INDEX_DRIVER_ORDER;
}
