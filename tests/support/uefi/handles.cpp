#include "tests/support/uefi/handles.h"

#include <algorithm>
#include <set>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/support/uefi/binding.h"
#include "tests/support/uefi/events.h"

namespace {

// Calls `action(guid, interface)` for each pair of a null-terminated argument list until one fails.
template <typename Action>
EFI_STATUS ForEachPair(__builtin_ms_va_list& arguments, Action action) {
    EFI_STATUS status = EFI_SUCCESS;
    while (const EFI_GUID* guid = EFI_ERROR(status) ? nullptr : __builtin_va_arg(arguments, const EFI_GUID*)) {
        status = action(*guid, __builtin_va_arg(arguments, void*));
    }
    return status;
}

EFI_STATUS EFIAPI InstallMultiple(EFI_HANDLE* handle, ...) {
    __builtin_ms_va_list arguments;
    __builtin_ms_va_start(arguments, handle);
    const ScopedTpl all_at_once(TPL_NOTIFY);
    return ForEachPair(arguments,
                       [&](const EFI_GUID& guid, void* interface) { return InstallProtocol(guid, interface, handle); });
}

EFI_STATUS EFIAPI UninstallMultiple(EFI_HANDLE handle, ...) {
    __builtin_ms_va_list arguments;
    __builtin_ms_va_start(arguments, handle);
    return ForEachPair(
        arguments, [&](const EFI_GUID& guid, void* interface) { return UninstallProtocol(guid, interface, handle); });
}

}  // namespace

FakeHandles::FakeHandles(EFI_SYSTEM_TABLE& system_table, EFI_BOOT_SERVICES& services, FakeEvents& events)
    : system_table_(system_table), events_(events) {
    BIND_SERVICE(services, InstallProtocolInterface);
    BIND_SERVICE(services, ReinstallProtocolInterface);
    BIND_SERVICE(services, UninstallProtocolInterface);
    BIND_SERVICE(services, HandleProtocol);
    BIND_SERVICE(services, OpenProtocol);
    BIND_SERVICE(services, CloseProtocol);
    BIND_SERVICE(services, OpenProtocolInformation);
    BIND_SERVICE(services, ProtocolsPerHandle);
    BIND_SERVICE(services, RegisterProtocolNotify);
    BIND_SERVICE(services, LocateHandle);
    BIND_SERVICE(services, LocateHandleBuffer);
    BIND_SERVICE(services, LocateProtocol);
    BIND_SERVICE(services, LocateDevicePath);
    BIND_SERVICE(services, ConnectController);
    BIND_SERVICE(services, DisconnectController);
    BIND_SERVICE(services, InstallConfigurationTable);
    services.InstallMultipleProtocolInterfaces = InstallMultiple;
    services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
}

EFI_HANDLE FakeHandles::Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle) {
    if (EFI_ERROR(InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, const_cast<void*>(interface)))) {
        Violation("the test could not install its protocol");
    }
    return handle;
}

EFI_HANDLE FakeHandles::AddDevice(const DevicePath& path) {
    return Install(EFI_DEVICE_PATH_PROTOCOL::kGuid, device_paths_.emplace_back(path).get());
}

void FakeHandles::RemoveAll(const EFI_GUID& guid) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.guid == guid; });
}

size_t FakeHandles::CountInstalls(const EFI_GUID& guid) const {
    return std::count(installed.begin(), installed.end(), guid);
}

FakeHandles::Entry* FakeHandles::Find(EFI_HANDLE handle, const EFI_GUID& guid) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.handle == handle && entry.guid == guid; });
    return found == entries_.end() ? nullptr : &*found;
}

bool FakeHandles::Exists(EFI_HANDLE handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.handle == handle; });
}

void FakeHandles::Announce(EFI_HANDLE handle, const EFI_GUID& guid) {
    installed.push_back(guid);
    const ScopedTpl notify_afterwards(TPL_HIGH_LEVEL);
    for (Watch& watch : watches_) {
        if (watch.guid == guid && events_.IsOpen(watch.event)) {
            watch.arrivals.push_back(handle);
            gBS->SignalEvent(watch.event);
        }
    }
}

EFI_HANDLE FakeHandles::TakeArrival(void* registration) {
    for (auto* watch = static_cast<Watch*>(registration); !watch->arrivals.empty();) {
        EFI_HANDLE handle = watch->arrivals.front();
        watch->arrivals.pop_front();
        if (Find(handle, watch->guid)) {
            return handle;
        }
    }
    return nullptr;
}

std::vector<EFI_HANDLE> FakeHandles::Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key) {
    if (type == ByRegisterNotify) {
        EFI_HANDLE handle = TakeArrival(key);
        return std::vector(handle ? 1 : 0, handle);
    }
    std::vector<EFI_HANDLE> handles;
    std::set<EFI_HANDLE> seen;
    for (const Entry& entry : entries_) {
        if ((type == AllHandles || entry.guid == *guid) && seen.insert(entry.handle).second) {
            handles.push_back(entry.handle);
        }
    }
    return handles;
}

EFI_STATUS FakeHandles::InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE,
                                                 void* interface) {
    if (*handle && (!Exists(*handle) || Find(*handle, *guid))) {
        return EFI_INVALID_PARAMETER;
    }
    if (refuse && refuse(*guid)) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (!*handle) {
        *handle = reinterpret_cast<EFI_HANDLE>(++last_id_);
    }
    entries_.push_back({*handle, *guid, interface});
    Announce(*handle, *guid);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* old_interface,
                                                   void* interface) {
    Entry* entry = Find(handle, *guid);
    if (!entry || entry->interface != old_interface) {
        return EFI_NOT_FOUND;
    }
    entry->interface = interface;
    Announce(handle, *guid);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
    const Entry* entry = Find(handle, *guid);
    if (!entry || entry->interface != interface) {
        return EFI_NOT_FOUND;
    }
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
    const Entry* entry = Find(handle, *guid);
    if (interface) {
        *interface = entry ? entry->interface : nullptr;
    }
    return entry ? EFI_SUCCESS : Exists(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
}

EFI_STATUS FakeHandles::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface, EFI_HANDLE, EFI_HANDLE,
                                     UINT32) {
    return HandleProtocol(handle, guid, interface);
}

EFI_STATUS FakeHandles::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE, EFI_HANDLE) {
    return Find(handle, *guid) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS FakeHandles::OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                                EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count) {
    if (!Find(handle, *guid)) {
        return EFI_NOT_FOUND;
    }
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> found;
    for (auto [open, end] = opens.equal_range(handle); open != end; ++open) {
        found.push_back(open->second);
    }
    *entries =
        reinterpret_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY*>(PoolBuffer::CopyOf(ContentBytes(found)).Release());
    *count = found.size();
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count) {
    std::vector<EFI_GUID*> found;
    for (Entry& entry : entries_) {
        if (entry.handle == handle) {
            found.push_back(&entry.guid);
        }
    }
    *protocols = reinterpret_cast<EFI_GUID**>(PoolBuffer::CopyOf(ContentBytes(found)).Release());
    *count = found.size();
    return found.empty() ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS FakeHandles::RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration) {
    // As on real firmware, a new registration first finds the instances that are already there.
    const std::vector<EFI_HANDLE> present = Search(ByProtocol, guid, nullptr);
    *registration = &watches_.emplace_back(Watch{*guid, event, {present.begin(), present.end()}});
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, UINTN* size,
                                     EFI_HANDLE* buffer) {
    const std::vector<EFI_HANDLE> handles = Search(type, guid, key);
    return handles.empty() ? EFI_NOT_FOUND : CopyOut(handles.data(), ContentBytes(handles).size(), size, buffer);
}

EFI_STATUS FakeHandles::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, UINTN* count,
                                           EFI_HANDLE** buffer) {
    const std::vector<EFI_HANDLE> handles = Search(type, guid, key);
    *buffer = reinterpret_cast<EFI_HANDLE*>(PoolBuffer::CopyOf(ContentBytes(handles)).Release());
    *count = *buffer ? handles.size() : 0;
    return handles.empty() ? EFI_NOT_FOUND : *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FakeHandles::LocateProtocol(const EFI_GUID* guid, void* registration, void** interface) {
    const std::vector<EFI_HANDLE> handles = Search(registration ? ByRegisterNotify : ByProtocol, guid, registration);
    *interface = nullptr;
    return handles.empty() ? EFI_NOT_FOUND : HandleProtocol(handles.front(), guid, interface);
}

EFI_STATUS FakeHandles::LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                                         EFI_HANDLE* device) {
    const std::optional<DevicePath> wanted = DevicePath::Copy(*path);
    if (!wanted) {
        Violation("LocateDevicePath with a malformed path");
    }
    size_t longest = 0;
    for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
        const std::optional<DevicePath> candidate = DevicePath::OfHandle(handle);
        if (candidate && wanted->StartsWith(*candidate) && candidate->bytes().size() > longest) {
            longest = candidate->bytes().size();
            *device = handle;
        }
    }
    if (longest == 0) {
        return EFI_NOT_FOUND;
    }
    const size_t matched = longest - sizeof(EFI_DEVICE_PATH_PROTOCOL);
    *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const UINT8*>(*path) + matched);
    return EFI_SUCCESS;
}

EFI_STATUS FakeHandles::ConnectController(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*,
                                          BOOLEAN) {
    connected.push_back(controller);
    return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS FakeHandles::DisconnectController(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
    disconnected.push_back(controller);
    return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS FakeHandles::InstallConfigurationTable(const EFI_GUID* guid, void* table) {
    std::erase_if(tables_, [&](const EFI_CONFIGURATION_TABLE& entry) { return entry.VendorGuid == *guid; });
    if (table) {
        tables_.push_back({*guid, table});
    }
    system_table_.ConfigurationTable = tables_.data();
    system_table_.NumberOfTableEntries = tables_.size();
    return EFI_SUCCESS;
}
