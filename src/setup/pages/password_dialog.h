#pragma once

#include "setup/questions/row_question.h"

// Asks for the question's current password, where it has one, and twice for the new one.
void ShowPasswordDialog(QuestionRef question);
