// What the user has changed, and the stored log of the last save.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

// One line for each setting that differs from its value when setup was entered. Lines that are found also join the
// run's log, behind a time stamp.
std::vector<std::u16string> BuildChangeLog();

// Replaces the stored log by the run's, unless that is empty.
EFI_STATUS StoreChangeLog();

std::vector<std::u16string> LoadEventLogLines();
