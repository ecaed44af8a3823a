// Owns the control records of the pages, so that a question keeps one address for as long as the page list lives.
#pragma once

#include <optional>

#include "engine/database/records.h"

// Gives each control the keys that name it within its page.
void AssignQuestionKeys(std::vector<CONTROL_INFO>& controls);

// Appends to a page of gPageList, in the record that the control with the same keys had there before.
CONTROL_INFO& AddPageControl(PAGE_INFO& page, CONTROL_INFO control);

// Empties a page whose formset has gone. Until PurgeRemovedPages the slot counts as removed: a form of the same id
// and control count that its formset brings back takes the slot again.
void RetirePage(PAGE_INFO& page);

// A new slot at the end of the list. Nothing when the list is full.
std::optional<UINT16> AppendPage();

// The first removed slot that held the form with as many controls; nothing when there is none.
std::optional<UINT16> FindRemovedPage(EFI_FORM_ID form_id, size_t control_count);

// Moves the page in slot `from` with its control records into slot `to`, which is removed or empty; `from` is left
// empty. A board page keeps the place that the board has given it.
void MovePage(UINT16 from, UINT16 to);

// The removed slots become plain empty pages.
void PurgeRemovedPages();
bool HasRemovedPages();

void ClearPageStore();
