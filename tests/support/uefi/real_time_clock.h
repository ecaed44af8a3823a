#pragma once

#include "platform/uefi/tables.h"
#include "tests/support/uefi/events.h"

// A calendar clock that runs with the virtual time; it starts at 2019-04-10 09:05:00.
class FakeRealTimeClock {
public:
    FakeRealTimeClock(EFI_RUNTIME_SERVICES& services, const FakeEvents& events);

    EFI_TIME Now() const;
    // Refuses dates and times that do not exist.
    EFI_STATUS SetTime(const EFI_TIME* time);

    EFI_TIME wakeup_time{.Year = 2019, .Month = 1, .Day = 1};
    bool wakeup_enabled = false;

private:
    EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES*);
    EFI_STATUS GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time);
    EFI_STATUS SetWakeupTime(BOOLEAN enable, const EFI_TIME* time);

    const FakeEvents& events_;
    std::chrono::sys_time<VirtualTime> power_on_;
};
