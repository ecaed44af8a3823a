#include "setup/questions/row_question.h"

#include "setup/questions/question_values.h"

RowQuestion::RowQuestion(CONTROL_INFO& control, Origin origin)
    : Prompt([&control] { return GetQuestionString(control, control.PromptId); }),
      Help([&control] { return GetQuestionString(control, control.HelpId); }),
      record_(control),
      entry_(origin == kTemplateEntry ? std::optional(control) : std::nullopt) {}
