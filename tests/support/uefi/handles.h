#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/tables.h"

class FakeEvents;

// The handle database and the configuration tables.
class FakeHandles {
public:
    FakeHandles(EFI_SYSTEM_TABLE& system_table, EFI_BOOT_SERVICES& services, FakeEvents& events);

    // Installs on `handle`, or on a new one, and returns it.
    EFI_HANDLE Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle = nullptr);
    // A new handle that carries a copy of the path.
    EFI_HANDLE AddDevice(const DevicePath& path);
    // Takes every instance of a protocol away, as if its module were missing.
    void RemoveAll(const EFI_GUID& guid);

    size_t CountInstalls(const EFI_GUID& guid) const;

    // Every protocol installed so far, in order; signalled GUIDs are among them.
    std::vector<EFI_GUID> installed;
    std::vector<EFI_HANDLE> connected;
    std::vector<EFI_HANDLE> disconnected;
    // What OpenProtocolInformation reports for each protocol of a handle.
    std::multimap<EFI_HANDLE, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
    // Refuses each installation for which it returns true.
    std::function<bool(const EFI_GUID&)> refuse;

private:
    struct Entry {
        EFI_HANDLE handle;
        EFI_GUID guid;
        void* interface;
    };

    struct Watch {
        EFI_GUID guid;
        EFI_EVENT event;
        std::deque<EFI_HANDLE> arrivals;
    };

    Entry* Find(EFI_HANDLE handle, const EFI_GUID& guid);
    bool Exists(EFI_HANDLE handle) const;
    void Announce(EFI_HANDLE handle, const EFI_GUID& guid);
    EFI_HANDLE TakeArrival(void* registration);
    std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key);

    EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE, void* interface);
    EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* old_interface,
                                          void* interface);
    EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* interface);
    EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface);
    EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface, EFI_HANDLE, EFI_HANDLE, UINT32);
    EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE, EFI_HANDLE);
    EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                       EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count);
    EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count);
    EFI_STATUS RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration);
    EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, UINTN* size,
                            EFI_HANDLE* buffer);
    EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, UINTN* count,
                                  EFI_HANDLE** buffer);
    EFI_STATUS LocateProtocol(const EFI_GUID* guid, void* registration, void** interface);
    EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
    EFI_STATUS ConnectController(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN);
    EFI_STATUS DisconnectController(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE);
    EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table);

    EFI_SYSTEM_TABLE& system_table_;
    FakeEvents& events_;
    std::vector<Entry> entries_;
    std::list<Watch> watches_;
    std::list<DevicePath> device_paths_;
    std::vector<EFI_CONFIGURATION_TABLE> tables_;
    UINTN last_id_ = 0x10000;
};
