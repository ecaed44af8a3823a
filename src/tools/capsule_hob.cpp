#include "tools/capsule_hob.h"

#include "platform/hob.h"
#include "platform/modules/flash_driver.h"

namespace {

constexpr EFI_GUID CAPSULE_WRAPPER_GUID = Guid("9B3D3E13-CBBF-5166-8474-D8EC4570F24B");

ByteSpan Unwrap(ByteSpan capsule) {
    const auto header = Load<EFI_CAPSULE_HEADER>(capsule);
    return header && header->CapsuleGuid == CAPSULE_WRAPPER_GUID ? Tail(capsule, header->HeaderSize) : capsule;
}

}  // namespace

std::optional<ByteSpan> FindCapsuleInHobs() {
    for (const ByteSpan bytes : FindHobs(EFI_HOB_TYPE_UEFI_CAPSULE)) {
        const auto hob = Load<EFI_HOB_UEFI_CAPSULE>(bytes).value_or(EFI_HOB_UEFI_CAPSULE{});
        const ByteSpan capsule = Unwrap({reinterpret_cast<const UINT8*>(hob.BaseAddress), hob.Length});
        const auto header = Load<FW_CAPSULE_HEADER>(capsule);
        if (header && header->CapsuleImageSize <= capsule.size() && header->CapsuleGuid == FLASH_CAPSULE_GUID) {
            return capsule;
        }
    }
    return std::nullopt;
}
