// Evaluates the reverse Polish expressions of conditions and defaults.
#pragma once

#include "engine/forms/ifr_value.h"

// The expression that follows `start`, a condition or VALUE opcode of the control's formset. Any other start gives a
// value of type OTHER.
EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, const IfrOpcode& start, IFR_VALUE& result);

// The question's default by expression, in its storage form; empty when the expression gives nothing.
Bytes EvaluateDefaultValue(const CONTROL_INFO& control);

// A question id that the page's formset does not have reads as 0. EFI_NOT_FOUND when the formset is absent.
EFI_STATUS ReadQuestionValue(EFI_QUESTION_ID question_id, size_t page_index, IFR_VALUE& value);
