// The engine's questions as rows of a list, wherever they are shown: tab pages, favourites and search results.
#pragma once

#include "engine/database/records.h"
#include "setup/items/item.h"

inline constexpr int kQuestionRowWidth = 816;

// An empty, scrolling list for such rows, in want of its place and size.
ItemRef BuildQuestionList();

// Whether a memory timing has the controller's live readings beside it.
enum class TimingColumns { kShown, kOmitted };

// Appends the control's row or, for a template, one row for each of its entries. A change made in a row refreshes the
// whole list.
void AppendQuestionRows(SETUP_ITEM& list, CONTROL_INFO& control, TimingColumns columns = TimingColumns::kShown);

// The row that shows the control, or null.
SETUP_ITEM* FindQuestionRow(const SETUP_ITEM& list, const CONTROL_INFO& control);
