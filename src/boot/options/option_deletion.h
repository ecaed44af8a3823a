#pragma once

#include "platform/services.h"

// Remove an option from the records and the cached order and confirm with a message box. NVRAM changes only when the
// user saves. Legacy options and unknown numbers are left alone.
EFI_STATUS DeleteBootOption(UINT16 number);
EFI_STATUS DeleteDriverOption(UINT16 number);

// Takes back the deletions that were not saved. Call it before the cache is read from storage again.
void RestoreDeletedOptions();

struct OptionSet;

// Deletes the variables of the options that were deleted since the last save.
EFI_STATUS CommitDeletedOptions(const OptionSet& set);
