// What a driver may ask of the browser in answer to a callback.
#pragma once

#include "engine/database/records.h"

// The pages that the running request has walked; emptied once the request has been acted on.
void MarkPageVisited(size_t page_index);
bool IsPageVisited(size_t page_index);

// Stores, or reloads from storage, the questions of the page and of every page reachable from it.
EFI_STATUS WritePageVariables(size_t page_index);
EFI_STATUS ReloadPageVariables(size_t page_index);

void ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request);
