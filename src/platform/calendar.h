#pragma once

#include "platform/uefi/types.h"

// 0 for Sunday to 6 for Saturday.
unsigned DayOfWeek(const EFI_TIME& time);

// In the Gregorian calendar; 31 for a number that is no month.
unsigned DaysInMonth(unsigned year, unsigned month);
