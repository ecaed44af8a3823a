#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "platform/uefi/tables.h"

using VirtualTime = std::chrono::microseconds;

// Events, timers and task priority on a virtual clock. Time passes only when the code under test waits or polls.
class FakeEvents {
public:
    explicit FakeEvents(EFI_BOOT_SERVICES& services);

    // Moves the clock on and fires the timers that fall due.
    void Advance(VirtualTime duration);

    VirtualTime now() const { return now_; }
    EFI_TPL tpl() const { return tpl_; }
    size_t open_events() const { return events_.size(); }
    bool IsOpen(EFI_EVENT event) const { return events_.contains(event); }

    // Forgets that the code under test was interrupted inside a notify function.
    void AbandonNotifications();

    // Runs each time the clock has moved.
    std::function<void()> on_tick;
    // Makes CreateEvent fail.
    bool exhausted = false;

private:
    struct Record {
        UINT32 type;
        EFI_TPL tpl;
        EFI_EVENT_NOTIFY notify;
        void* context;
        std::optional<EFI_GUID> group;
        bool signalled = false;
        std::optional<VirtualTime> due;
        VirtualTime period{};
    };

    Record& Find(EFI_EVENT event);
    void MarkSignalled(EFI_EVENT event);
    void Queue(EFI_EVENT event);
    void DispatchAbove(EFI_TPL tpl);

    EFI_TPL RaiseTPL(EFI_TPL tpl);
    void RestoreTPL(EFI_TPL tpl);
    EFI_STATUS CreateEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event);
    EFI_STATUS CreateEventEx(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                             const EFI_GUID* group, EFI_EVENT* event);
    EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 time);
    EFI_STATUS WaitForEvent(UINTN count, EFI_EVENT* events, UINTN* index);
    EFI_STATUS SignalEvent(EFI_EVENT event);
    EFI_STATUS CloseEvent(EFI_EVENT event);
    EFI_STATUS CheckEvent(EFI_EVENT event);
    EFI_STATUS Stall(UINTN microseconds);
    EFI_STATUS SetWatchdogTimer(UINTN, UINT64, UINTN, const CHAR16*) { return EFI_SUCCESS; }

    std::map<EFI_EVENT, Record> events_;
    std::deque<EFI_EVENT> pending_;
    UINTN last_id_ = 0;
    EFI_TPL tpl_ = TPL_APPLICATION;
    VirtualTime now_{};
};
