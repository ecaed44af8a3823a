#include "platform/services.h"

#include <utility>

#include "platform/pool.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

constexpr UINT64 kTimerUnitsPerMicrosecond = 10;

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol) {
    UINTN count = 0;
    EFI_HANDLE* handles = nullptr;
    if (EFI_ERROR(gBS->LocateHandleBuffer(type, protocol, nullptr, &count, &handles))) {
        return {};
    }
    const PoolPtr<EFI_HANDLE> owner(handles);
    return std::vector<EFI_HANDLE>(handles, handles + count);
}

}  // namespace

void InitializeServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    gImageHandle = image;
    gST = system_table;
    gBS = system_table->BootServices;
    gRT = system_table->RuntimeServices;
}

bool IsProtocolInstalled(const EFI_GUID& guid) {
    return !LocateHandles(guid).empty();
}

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
    void* interface = nullptr;
    return !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface));
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) {
    return SearchHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> LocateAllHandles() {
    return SearchHandles(AllHandles, nullptr);
}

EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE* handle) {
    EFI_HANDLE new_handle = nullptr;
    return gBS->InstallProtocolInterface(handle ? handle : &new_handle, &guid, EFI_NATIVE_INTERFACE,
                                         const_cast<void*>(interface));
}

EFI_STATUS UninstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle) {
    return gBS->UninstallProtocolInterface(handle, &guid, const_cast<void*>(interface));
}

EFI_STATUS SignalGuid(const EFI_GUID& guid) {
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = InstallProtocol(guid, nullptr, &handle);
    return EFI_ERROR(status) ? status : UninstallProtocol(guid, nullptr, handle);
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
    Event member = Event::InGroup(group, [] {});
    return member ? member.Signal() : EFI_OUT_OF_RESOURCES;
}

void* GetConfigurationTable(const EFI_GUID& guid) {
    for (const EFI_CONFIGURATION_TABLE& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
        if (entry.VendorGuid == guid) {
            return entry.VendorTable;
        }
    }
    return nullptr;
}

void UpdateSystemTableCrc() {
    gST->Hdr.CRC32 = 0;
    gST->Hdr.CRC32 = Crc32({reinterpret_cast<const UINT8*>(gST), gST->Hdr.HeaderSize});
}

UINT32 Crc32(ByteSpan data) {
    UINT32 crc = 0;
    if (!data.empty()) {
        gBS->CalculateCrc32(data.data(), data.size(), &crc);
    }
    return crc;
}

void Stall(std::chrono::microseconds duration) {
    gBS->Stall(static_cast<UINTN>(duration.count()));
}

EFI_TPL CurrentTpl() {
    const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(tpl);
    return tpl;
}

// Lives until the event is closed and its notify function has returned, whichever is later.
struct Event::Context {
    Notify notify;
    int running = 0;
    bool closed = false;

    static void EFIAPI Run(EFI_EVENT, void* raw) {
        auto* context = static_cast<Context*>(raw);
        ++context->running;
        context->notify();
        --context->running;
        context->DeleteWhenUnused();
    }

    void DeleteWhenUnused() {
        if (closed && running == 0) {
            delete this;
        }
    }
};

Event::Event(Event&& other) noexcept
    : event_(std::exchange(other.event_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}

Event& Event::operator=(Event&& other) noexcept {
    if (this != &other) {
        Close();
        event_ = std::exchange(other.event_, nullptr);
        context_ = std::exchange(other.context_, nullptr);
    }
    return *this;
}

Event Event::Create(UINT32 type, EFI_TPL tpl, Notify notify, const EFI_GUID* group) {
    Event event;
    event.context_ = notify ? new Context{std::move(notify)} : nullptr;
    const EFI_EVENT_NOTIFY function = event.context_ ? Context::Run : nullptr;
    const EFI_STATUS status = group ? gBS->CreateEventEx(type, tpl, function, event.context_, group, &event.event_)
                                    : gBS->CreateEvent(type, tpl, function, event.context_, &event.event_);
    if (EFI_ERROR(status)) {
        event.event_ = nullptr;
        event.Close();
    }
    return event;
}

Event Event::Armed(Event event, EFI_TIMER_DELAY type, std::chrono::microseconds time) {
    if (event && EFI_ERROR(event.SetTimer(type, time))) {
        event.Close();
    }
    return event;
}

Event Event::OnSignal(Notify notify, EFI_TPL tpl) {
    return Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, tpl, std::move(notify), nullptr);
}

Event Event::InGroup(const EFI_GUID& group, Notify notify, EFI_TPL tpl) {
    return Create(EVT_NOTIFY_SIGNAL, tpl, std::move(notify), &group);
}

Event Event::OnProtocol(const EFI_GUID& protocol, Notify notify, void** registration) {
    Event event = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, std::move(notify), nullptr);
    void* unused = nullptr;
    if (event &&
        EFI_ERROR(gBS->RegisterProtocolNotify(&protocol, event.get(), registration ? registration : &unused))) {
        event.Close();
    }
    return event;
}

Event Event::Periodic(std::chrono::microseconds period, Notify notify, EFI_TPL tpl) {
    return Armed(OnSignal(std::move(notify), tpl), TimerPeriodic, period);
}

Event Event::After(std::chrono::microseconds delay, Notify notify, EFI_TPL tpl) {
    return Armed(OnSignal(std::move(notify), tpl), TimerRelative, delay);
}

Event Event::Waitable() {
    return Create(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr);
}

Event Event::Timeout(std::chrono::microseconds delay) {
    return Armed(Waitable(), TimerRelative, delay);
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, std::chrono::microseconds time) {
    return gBS->SetTimer(event_, type, static_cast<UINT64>(time.count()) * kTimerUnitsPerMicrosecond);
}

void Event::Close() {
    if (EFI_EVENT event = std::exchange(event_, nullptr)) {
        gBS->CloseEvent(event);
    }
    if (Context* context = std::exchange(context_, nullptr)) {
        context->closed = true;
        context->DeleteWhenUnused();
    }
}
