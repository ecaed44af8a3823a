// Questions that a driver refreshes by signalling an event group.
#pragma once

#include "engine/database/records.h"

// Joins the group named by the REFRESH_ID in the question's scope.
EFI_STATUS CreateRefreshEvent(const CONTROL_INFO& control);

// Closes the events of one formset, or of all.
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseRefreshEvents();
