// Formsets that are added, removed or updated while setup runs. Notifications are only queued, so that the page being
// drawn and the records a callback is using stay as they are; the main loop applies the queue between frames.
#pragma once

#include "engine/database/records.h"

// True while the queue holds anything.
bool IsHiiUpdatePending();

void ApplyPendingHiiNotifications();

// Turns the pages of a removed formset that did not come back into plain empty pages; also due after every driver
// callback.
void PurgeRemovedFormSets();
void DropPendingHiiNotifications();

// For LoadDynamicPages and ResetDynamicPages.
EFI_STATUS RegisterHiiNotifications();
void UnregisterHiiNotifications();
