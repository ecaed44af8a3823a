#pragma once

#include "platform/uefi/types.h"

// 0 for Sunday to 6 for Saturday.
unsigned DayOfWeek(const EFI_TIME& time);
