// The periodic refresh of the rows that ask for it.
#pragma once

#include "setup/questions/row_question.h"

// To be called once a second while the list of rows is shown. Nothing is renewed under an open drop-down or picker.
void TickItemRefresh(SETUP_ITEM& list);

// Gives the row the refresh that its question asks for, if any.
void AddPeriodicRefresh(PAGE_ELEMENT& row, const QuestionRef& question);

// The tick handler of an item in a row that shows a reading of the board.
Action RefreshReadingPeriodically(SETUP_ITEM& reading);
