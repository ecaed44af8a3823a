#include "platform/open_protocols.h"

#include "platform/pool.h"
#include "platform/services.h"

std::vector<EFI_GUID> ListProtocols(EFI_HANDLE handle) {
    EFI_GUID** guids = nullptr;
    UINTN count = 0;
    if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &guids, &count))) {
        return {};
    }
    const PoolPtr<EFI_GUID*> owner(guids);
    std::vector<EFI_GUID> protocols;
    for (const EFI_GUID* guid : std::span(guids, count)) {
        protocols.push_back(*guid);
    }
    return protocols;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListProtocolOpeners(EFI_HANDLE handle, const EFI_GUID& protocol) {
    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
    UINTN count = 0;
    if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, &entries, &count))) {
        return {};
    }
    const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
    return {entries, entries + count};
}
