// The READ, WRITE and default expressions that map a question's value to and from other storage.
#pragma once

#include "engine/forms/ifr_value.h"

// Evaluates `first` with its scope, on a reduced set of operators plus GET, SET and MAP. UNDEFINED when that fails or
// leaves nothing.
IFR_VALUE EvaluateQuestionValueExpression(const IfrOpcode& first, const CONTROL_INFO& control);

// Does nothing for a question id that the page's formset does not have.
EFI_STATUS WriteQuestionValue(EFI_QUESTION_ID question_id, size_t page_index, UINT64 value);

// Runs every such expression of the question, and gives the question the result of its READ.
void RunQuestionValueExpressions(const CONTROL_INFO& control);
