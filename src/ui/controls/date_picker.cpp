#include "ui/controls/date_picker.h"

#include <algorithm>

#include "platform/calendar.h"

namespace {

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

int LastDayOf(const EFI_TIME& time) {
    return static_cast<int>(DaysInMonth(time.Year, time.Month));
}

}  // namespace

CPicker::FIELDS CDatePicker::ReadFields(const EFI_TIME& time) const {
    return {{{time.Day, 1, LastDayOf(time)}, {time.Month, 1, 12}, {time.Year, kFirstYear, kLastYear, 4}}};
}

void CDatePicker::WriteFields(const FIELDS& fields, EFI_TIME& time) const {
    const auto& [day, month, year] = fields;
    time.Year = static_cast<UINT16>(year.Value);
    time.Month = static_cast<UINT8>(month.Value);
    time.Day = static_cast<UINT8>(std::min(day.Value, LastDayOf(time)));
}
