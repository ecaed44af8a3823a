#include "tests/support/uefi/real_time_clock.h"

#include "tests/support/uefi/binding.h"

using namespace std::chrono;

FakeRealTimeClock::FakeRealTimeClock(EFI_RUNTIME_SERVICES& services, const FakeEvents& events)
    : events_(events), power_on_(sys_days(2019y / April / 10) + 9h + 5min) {
    BIND_SERVICE(services, GetTime);
    BIND_SERVICE(services, SetTime);
    BIND_SERVICE(services, GetWakeupTime);
    BIND_SERVICE(services, SetWakeupTime);
}

EFI_TIME FakeRealTimeClock::Now() const {
    const auto now = floor<seconds>(power_on_ + events_.now());
    const year_month_day date(floor<days>(now));
    const hh_mm_ss time(now - floor<days>(now));
    return {.Year = static_cast<UINT16>(static_cast<int>(date.year())),
            .Month = static_cast<UINT8>(static_cast<unsigned>(date.month())),
            .Day = static_cast<UINT8>(static_cast<unsigned>(date.day())),
            .Hour = static_cast<UINT8>(time.hours().count()),
            .Minute = static_cast<UINT8>(time.minutes().count()),
            .Second = static_cast<UINT8>(time.seconds().count()),
            .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
}

EFI_STATUS FakeRealTimeClock::SetTime(const EFI_TIME* time) {
    const year_month_day date = year(time->Year) / month(time->Month) / day(time->Day);
    if (!date.ok() || time->Year < 1900 || time->Year > 9999 || time->Hour > 23 || time->Minute > 59 ||
        time->Second > 59) {
        return EFI_INVALID_PARAMETER;
    }
    power_on_ = sys_days(date) + hours(time->Hour) + minutes(time->Minute) + seconds(time->Second) - events_.now();
    return EFI_SUCCESS;
}

EFI_STATUS FakeRealTimeClock::GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES*) {
    *time = Now();
    return EFI_SUCCESS;
}

EFI_STATUS FakeRealTimeClock::GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
    *enabled = wakeup_enabled;
    *pending = false;
    *time = wakeup_time;
    return EFI_SUCCESS;
}

EFI_STATUS FakeRealTimeClock::SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
    wakeup_enabled = enable;
    if (time) {
        wakeup_time = *time;
    }
    return EFI_SUCCESS;
}
