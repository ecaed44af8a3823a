#include "ui/controls/date_picker.h"

#include <algorithm>

#include "platform/calendar.h"

namespace {

// The closed picker's text until the state colours take over.
constexpr UINT32 kLabelColor = 0xFFFFFFFF;

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;
constexpr int kYearDigits = 4;
constexpr int kFirstDay = 1;
constexpr int kFirstMonth = 1;
constexpr int kLastMonth = 12;

int LastDayOf(const EFI_TIME& time) {
    return static_cast<int>(DaysInMonth(time.Year, time.Month));
}

}  // namespace

CDatePicker::CDatePicker(CViewNode* parent) : CPicker(parent, kLabelColor) {}

CPicker::FIELDS CDatePicker::ReadFields(const EFI_TIME& time) const {
    return {{{time.Day, kFirstDay, LastDayOf(time)},
             {time.Month, kFirstMonth, kLastMonth},
             {time.Year, kFirstYear, kLastYear, kYearDigits}}};
}

void CDatePicker::WriteFields(const FIELDS& fields, EFI_TIME& time) const {
    const auto& [day, month, year] = fields;
    time.Year = static_cast<UINT16>(year.Value);
    time.Month = static_cast<UINT8>(month.Value);
    time.Day = static_cast<UINT8>(std::min(day.Value, LastDayOf(time)));
}
