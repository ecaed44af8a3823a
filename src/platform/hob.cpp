#include "platform/hob.h"

#include "platform/services.h"

std::vector<ByteSpan> FindHobs(UINT16 type) {
    std::vector<ByteSpan> hobs;
    const auto* next = static_cast<const UINT8*>(GetConfigurationTable(kHobListGuid));
    while (next) {
        const auto header = *Load<EFI_HOB_GENERIC_HEADER>({next, sizeof(EFI_HOB_GENERIC_HEADER)});
        if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof(header)) {
            break;
        }
        if (header.HobType == type) {
            hobs.emplace_back(next, header.HobLength);
        }
        next += header.HobLength;
    }
    return hobs;
}

std::optional<ByteSpan> FindGuidHob(const EFI_GUID& name) {
    for (ByteSpan hob : FindHobs(EFI_HOB_TYPE_GUID_EXTENSION)) {
        if (Load<EFI_GUID>(hob, sizeof(EFI_HOB_GENERIC_HEADER)) == name) {
            return hob.subspan(sizeof(EFI_HOB_GENERIC_HEADER) + sizeof(EFI_GUID));
        }
    }
    return std::nullopt;
}

UINT32 GetBootMode() {
    for (ByteSpan hob : FindHobs(EFI_HOB_TYPE_HANDOFF)) {
        if (const auto table = Load<EFI_HOB_HANDOFF_INFO_TABLE>(hob)) {
            return table->BootMode;
        }
    }
    return BOOT_WITH_FULL_CONFIGURATION;
}
