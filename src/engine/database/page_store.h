// Owns the control records of the pages, so that a question keeps one address for as long as the page list lives.
#pragma once

#include <optional>

#include "engine/database/records.h"

// Gives each control the keys that name it within its page.
void AssignQuestionKeys(std::vector<CONTROL_INFO>& controls);

// Appends to a page of gPageList, in the record that the control with the same keys had there before.
CONTROL_INFO& AddPageControl(PAGE_INFO& page, CONTROL_INFO control);

// Empties a page whose formset has gone. Its slot and its records wait for the formset to return.
void RetirePage(PAGE_INFO& page);

// A slot for that form: the one it had before its formset was removed, else a new one. Nothing when the list is full.
std::optional<UINT16> ClaimPage(EFI_HII_HANDLE handle, const EFI_GUID& formset, EFI_FORM_ID form_id);

void ClearPageStore();
