// The properties of statements and questions. Each accessor gives 0 for an opcode without that property.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/database/records.h"

EFI_STRING_ID GetPromptStringId(const IfrOpcode& opcode);  // 0 for TEXT and SUBTITLE too: see CONTROL_INFO::PromptId
EFI_STRING_ID GetHelpStringId(const IfrOpcode& opcode);
EFI_STRING_ID GetTitleStringId(const IfrOpcode& opcode);  // FORM, SUBTITLE and FORM_SET

// The limits of a NUMERIC, or the sizes in characters of a PASSWORD or STRING.
UINT64 GetQuestionMinimum(const IfrOpcode& opcode);
UINT64 GetQuestionMaximum(const IfrOpcode& opcode);
UINT64 GetQuestionStep(const IfrOpcode& opcode);

// Storage width in bytes; 0 for an ordered list, whose width depends on its options.
size_t GetQuestionWidth(const IfrOpcode& opcode);

// The bytes that the control's value takes in its variable, ordered lists included.
size_t GetControlValueWidth(const CONTROL_INFO& control);

inline UINT16 GetQuestionVarOffset(const CONTROL_INFO& control) {
    return control.VarOffset;
}

// The bytes of a number of that IFR type; any other type counts as one byte.
size_t GetNumberWidth(UINT8 type);

// Where a DATE or TIME is kept (QF_STORAGE_); QF_STORAGE_NORMAL for every other opcode.
UINT8 GetClockStorage(const IfrOpcode& opcode);

struct QuestionOption {
    EFI_STRING_ID StringId = 0;
    UINT64 Value = 0;
};

struct QuestionOptions {
    EFI_HII_HANDLE HiiHandle = nullptr;  // where the strings are
    std::vector<QuestionOption> Items;
};

// The options of a ONE_OF or ORDERED_LIST that are not suppressed now; Disabled and Enabled for a CHECKBOX.
QuestionOptions GetOptionList(const CONTROL_INFO& control);

struct OptionValueType {
    UINT8 Type = EFI_IFR_TYPE_NUM_SIZE_8;
    size_t Width = 1;
};
OptionValueType GetOptionValueType(const CONTROL_INFO& control);

// The value that the innermost SUPPRESS_IF before `opcode` tests with EQ_ID_VAL.
inline constexpr UINT16 kNoSuppressIfValue = 0xFFFF;
inline constexpr UINT16 kPeriodicActionMarker = 11;
UINT16 GetSuppressIfValue(const IfrOpcode& condition, const IfrOpcode& opcode);

std::optional<size_t> FindControlIndexByQuestionId(size_t page_index, EFI_QUESTION_ID question_id);

// Each of the following moves the control to a changed private copy of its opcodes. False, with the control as it
// was, when the control has no such part or memory is short.

// Replaces the options by `options`, typed like the form's own first one; `current` is flagged as the default.
bool CloneQuestionForOptions(CONTROL_INFO& control, std::span<const QuestionOption> options,
                             std::optional<size_t> current = std::nullopt);

// Sets the id both in the opcode and in the record.
bool SetPromptStringId(CONTROL_INFO& control, EFI_STRING_ID prompt);
bool SetHelpStringId(CONTROL_INFO& control, EFI_STRING_ID help);

// Turns a copy of a template into the entry with that number.
bool SetConditionTestValue(CONTROL_INFO& control, UINT16 value);
