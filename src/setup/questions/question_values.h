// A question's cached value and limits in the forms that widgets take.
#pragma once

#include "engine/forms/question.h"
#include "ui/control.h"

// A one-of, check box, number or string.
bool IsSetting(const CONTROL_INFO& control);

// Hidden while it is suppressed; disabled while it is greyed out or read-only.
CONTROL_STATE GetQuestionState(const CONTROL_INFO& control);

// Empty for a string that cannot be read.
std::u16string GetQuestionString(const CONTROL_INFO& control, EFI_STRING_ID id);

UI_VALUE_KIND GetNumericKind(const CONTROL_INFO& numeric);
UI_DATA_RANGE GetNumericRange(const CONTROL_INFO& numeric);
UI_DATA_TEXT_LIMITS GetTextLimits(const CONTROL_INFO& control);

std::optional<size_t> FindOption(const QuestionOptions& options, UINT64 value);
UI_DATA_OPTIONS GetOptionTexts(const CONTROL_INFO& one_of);

// The index of the option to show. A value that is none of the options is replaced in the cache: by the standard
// default if that is one, else by the smallest. Nothing for a suppressed question or one without options.
std::optional<size_t> GetShownOption(const CONTROL_INFO& one_of);

// Its choice deletes a boot or driver option.
bool IsDeletionList(const CONTROL_INFO& one_of);
// It is one place of the boot or the driver order.
bool IsOrderSlot(const CONTROL_INFO& one_of);
