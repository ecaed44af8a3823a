#include "tests/support/uefi/events.h"

#include <algorithm>
#include <utility>

#include "tests/support/uefi/binding.h"

namespace {

constexpr VirtualTime kPollTime{200};
constexpr VirtualTime kShortestPeriod{1000};

}  // namespace

FakeEvents::FakeEvents(EFI_BOOT_SERVICES& services) {
    BIND_SERVICE(services, RaiseTPL);
    BIND_SERVICE(services, RestoreTPL);
    BIND_SERVICE(services, CreateEvent);
    BIND_SERVICE(services, CreateEventEx);
    BIND_SERVICE(services, SetTimer);
    BIND_SERVICE(services, WaitForEvent);
    BIND_SERVICE(services, SignalEvent);
    BIND_SERVICE(services, CloseEvent);
    BIND_SERVICE(services, CheckEvent);
    BIND_SERVICE(services, Stall);
    BIND_SERVICE(services, SetWatchdogTimer);
}

void FakeEvents::Advance(VirtualTime duration) {
    const VirtualTime end = now_ + duration;
    do {
        VirtualTime next = end;
        for (const auto& [event, record] : events_) {
            next = std::min(next, record.due.value_or(end));
        }
        now_ = std::max(now_, next);
        for (auto& [event, record] : events_) {
            if (record.due && *record.due <= now_) {
                record.due = record.period.count() ? std::optional(now_ + record.period) : std::nullopt;
                MarkSignalled(event);
            }
        }
        DispatchAbove(tpl_);
        if (on_tick) {
            on_tick();
        }
    } while (now_ < end);
}

void FakeEvents::AbandonNotifications() {
    pending_.clear();
    tpl_ = TPL_APPLICATION;
}

FakeEvents::Record& FakeEvents::Find(EFI_EVENT event) {
    const auto found = events_.find(event);
    if (found == events_.end()) {
        Violation("used an event that is closed or was never created");
    }
    return found->second;
}

void FakeEvents::MarkSignalled(EFI_EVENT event) {
    Record& record = Find(event);
    if (record.type & EVT_NOTIFY_SIGNAL) {
        Queue(event);
    } else {
        record.signalled = true;
    }
}

void FakeEvents::Queue(EFI_EVENT event) {
    if (std::find(pending_.begin(), pending_.end(), event) == pending_.end()) {
        pending_.push_back(event);
    }
}

void FakeEvents::DispatchAbove(EFI_TPL tpl) {
    while (true) {
        const auto next = std::max_element(pending_.begin(), pending_.end(),
                                           [&](EFI_EVENT a, EFI_EVENT b) { return Find(a).tpl < Find(b).tpl; });
        if (next == pending_.end() || Find(*next).tpl <= tpl) {
            break;
        }
        EFI_EVENT event = *next;
        pending_.erase(next);
        const Record record = Find(event);
        tpl_ = record.tpl;
        record.notify(event, record.context);
    }
    tpl_ = tpl;
}

EFI_TPL FakeEvents::RaiseTPL(EFI_TPL tpl) {
    if (tpl < tpl_) {
        Violation("RaiseTPL to a lower level");
    }
    return std::exchange(tpl_, tpl);
}

void FakeEvents::RestoreTPL(EFI_TPL tpl) {
    if (tpl > tpl_) {
        Violation("RestoreTPL to a higher level");
    }
    DispatchAbove(tpl);
}

EFI_STATUS FakeEvents::CreateEvent(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
    return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS FakeEvents::CreateEventEx(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                                     const EFI_GUID* group, EFI_EVENT* event) {
    if (!event || ((type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) && (!notify || tpl <= TPL_APPLICATION))) {
        return EFI_INVALID_PARAMETER;
    }
    if (exhausted) {
        return EFI_OUT_OF_RESOURCES;
    }
    *event = reinterpret_cast<EFI_EVENT>(++last_id_);
    events_[*event] = {type, tpl, notify, const_cast<void*>(context), group ? std::optional(*group) : std::nullopt};
    return EFI_SUCCESS;
}

EFI_STATUS FakeEvents::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 time) {
    if (!event || !(Find(event).type & EVT_TIMER)) {
        return EFI_INVALID_PARAMETER;
    }
    Record& record = Find(event);
    const VirtualTime delay(time / 10);
    record.period = type == TimerPeriodic ? std::max(delay, kShortestPeriod) : VirtualTime{};
    record.due = type == TimerCancel ? std::nullopt : std::optional(now_ + delay);
    return EFI_SUCCESS;
}

EFI_STATUS FakeEvents::WaitForEvent(UINTN count, EFI_EVENT* events, UINTN* index) {
    if (tpl_ != TPL_APPLICATION) {
        return EFI_UNSUPPORTED;
    }
    while (count != 0) {
        for (UINTN i = 0; i < count; ++i) {
            if (const EFI_STATUS status = CheckEvent(events[i]); status != EFI_NOT_READY) {
                *index = i;
                return status;
            }
        }
    }
    return EFI_INVALID_PARAMETER;
}

EFI_STATUS FakeEvents::SignalEvent(EFI_EVENT event) {
    if (!event) {
        return EFI_INVALID_PARAMETER;
    }
    const std::optional<EFI_GUID> group = Find(event).group;
    for (const auto& [member, record] : events_) {
        if (member == event || (group && record.group == group)) {
            MarkSignalled(member);
        }
    }
    DispatchAbove(tpl_);
    return EFI_SUCCESS;
}

EFI_STATUS FakeEvents::CloseEvent(EFI_EVENT event) {
    if (!event) {
        return EFI_INVALID_PARAMETER;
    }
    Find(event);
    events_.erase(event);
    std::erase(pending_, event);
    return EFI_SUCCESS;
}

EFI_STATUS FakeEvents::CheckEvent(EFI_EVENT event) {
    if (!event || (Find(event).type & EVT_NOTIFY_SIGNAL)) {
        return EFI_INVALID_PARAMETER;
    }
    if (!Find(event).signalled && (Find(event).type & EVT_NOTIFY_WAIT)) {
        Queue(event);
        DispatchAbove(tpl_);
    }
    if (std::exchange(Find(event).signalled, false)) {
        return EFI_SUCCESS;
    }
    Advance(kPollTime);
    return EFI_NOT_READY;
}

EFI_STATUS FakeEvents::Stall(UINTN microseconds) {
    Advance(VirtualTime(microseconds));
    return EFI_SUCCESS;
}
