// Controls whose condition tests a variable that stands for a list or an action: boot entries, languages, other
// drivers' pages, the exit menu.
#pragma once

#include "setup/questions/row_question.h"

// One question for each entry of the template's list.
std::vector<QuestionRef> BuildSpecialControlItems(CONTROL_INFO& control);

// Runs the action of an activated link. False when the link's destination is to be opened after all.
bool RunSpecialControl(CONTROL_INFO& control);

// The prompt of a list's entry: its first decimal conversion becomes `number`, and the rest is taken as it stands.
std::u16string NumberPrompt(std::u16string prompt, size_t number);
