#pragma once

#include "setup/questions/row_question.h"

// The widget that shows and edits the question's value; nothing for a type that has none.
std::optional<PAGE_ELEMENT> BuildValueItem(const QuestionRef& question);
