#include "platform/calendar.h"

// Gauss's formula, in which the year begins in March.
unsigned DayOfWeek(const EFI_TIME& time) {
    constexpr int kGregorianCycleYears = 400;  // Added so that January of year 0 does not go negative.
    int month = time.Month - 2;
    int year = time.Year + kGregorianCycleYears;
    if (month <= 0) {
        month += 12;
        --year;
    }
    const int century = year / 100;
    const int rest = year % 100;
    return static_cast<unsigned>(rest + 5 * century + (13 * month - 1) / 5 + century / 4 + rest / 4 + time.Day) % 7;
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    if (month == 2) {
        const bool leap_year = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leap_year ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}
