#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/tables.h"

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

void InitializeServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

// The first instance of a protocol, or null.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
    void* interface = nullptr;
    return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// The instance of a protocol on one handle, or null.
template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
    void* interface = nullptr;
    return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// Presence tests that also work for marker protocols, whose interface is null.
bool IsProtocolInstalled(const EFI_GUID& guid);
bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateAllHandles();

// Installs on `*handle`; a null `handle` or `*handle` makes a new one.
EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE* handle = nullptr);
EFI_STATUS UninstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle);

template <typename Protocol>
EFI_STATUS InstallProtocol(Protocol* interface, EFI_HANDLE* handle = nullptr) {
    return InstallProtocol(Protocol::kGuid, interface, handle);
}

// Wakes whoever watches `guid`: installs it with a null interface and takes it away again.
EFI_STATUS SignalGuid(const EFI_GUID& guid);

// Signals every event of an event group.
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

void* GetConfigurationTable(const EFI_GUID& guid);

// To be called after a field of the system table was changed.
void UpdateSystemTableCrc();

UINT32 Crc32(ByteSpan data);
void Stall(std::chrono::microseconds duration);
EFI_TPL CurrentTpl();

class ScopedTpl {
public:
    explicit ScopedTpl(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}
    ~ScopedTpl() { gBS->RestoreTPL(previous_); }
    ScopedTpl(const ScopedTpl&) = delete;
    ScopedTpl& operator=(const ScopedTpl&) = delete;

private:
    EFI_TPL previous_;
};

// Goes down to TPL_APPLICATION whatever the caller's level, so that timers and input are served, and back up at the
// end.
class ApplicationTplScope {
public:
    ApplicationTplScope() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
    ~ApplicationTplScope() { gBS->RaiseTPL(previous_); }
    ApplicationTplScope(const ApplicationTplScope&) = delete;
    ApplicationTplScope& operator=(const ApplicationTplScope&) = delete;

private:
    EFI_TPL previous_;
};

// Owns a UEFI event and its notify function. An event that could not be created tests false. A notify function may
// close or replace its own event.
class Event {
public:
    using Notify = std::function<void()>;

    Event() = default;
    Event(Event&& other) noexcept;
    Event& operator=(Event&& other) noexcept;
    ~Event() { Close(); }

    // Runs `notify` each time the event is signalled; it can also be armed with SetTimer.
    static Event OnSignal(Notify notify, EFI_TPL tpl = TPL_CALLBACK);
    static Event InGroup(const EFI_GUID& group, Notify notify, EFI_TPL tpl = TPL_CALLBACK);
    // Runs `notify` whenever `protocol` is installed; `registration` receives the key for ByRegisterNotify.
    static Event OnProtocol(const EFI_GUID& protocol, Notify notify, void** registration = nullptr);
    static Event Periodic(std::chrono::microseconds period, Notify notify, EFI_TPL tpl = TPL_CALLBACK);
    static Event After(std::chrono::microseconds delay, Notify notify, EFI_TPL tpl = TPL_CALLBACK);
    // Has no notify function: it is waited for or polled with Check.
    static Event Waitable();
    static Event Timeout(std::chrono::microseconds delay);

    EFI_STATUS SetTimer(EFI_TIMER_DELAY type, std::chrono::microseconds time = {});
    EFI_STATUS Signal() { return gBS->SignalEvent(event_); }
    // True once for each time that a waitable event was signalled.
    bool Check() { return gBS->CheckEvent(event_) == EFI_SUCCESS; }
    void Close();

    EFI_EVENT get() const { return event_; }
    explicit operator bool() const { return event_ != nullptr; }

private:
    struct Context;

    static Event Create(UINT32 type, EFI_TPL tpl, Notify notify, const EFI_GUID* group);
    static Event Armed(Event event, EFI_TIMER_DELAY type, std::chrono::microseconds time);

    EFI_EVENT event_ = nullptr;
    Context* context_ = nullptr;
};
