#include "boot/board_setup.h"
#include "boot/platform_hooks/setup_hooks.h"
#include "boot/services/setup_services.h"
#include "engine/variable_cache.h"
#include "platform/hardware.h"
#include "platform/modules/tpm_info.h"
#include "platform/services.h"

namespace {

constexpr size_t kPcrBankCount = 5;

// The bytes of "Setup" that mirror the record, in the order in which they are written. The absent flag, which is no
// field of the record, goes between the last two.
struct CopiedField {
    size_t Offset;
    UINT8 TPM_INFO_PROTOCOL::* Field;  // Null for the absent flag.
};

constexpr CopiedField kCopiedFields[] = {
    {kSetupTpmDeviceVersion, &TPM_INFO_PROTOCOL::DeviceVersion},
    {kSetupTpmSupport, &TPM_INFO_PROTOCOL::Support},
    {kSetupTpmEnable, &TPM_INFO_PROTOCOL::Enable},
    {kSetupTpmPendingOperation, &TPM_INFO_PROTOCOL::PendingOperation},
    {kSetupTpmPresent, &TPM_INFO_PROTOCOL::Present},
    {kSetupTpmEnabled, &TPM_INFO_PROTOCOL::Enabled},
    {kSetupTpmActive, &TPM_INFO_PROTOCOL::Active},
    {kSetupTpmOwned, &TPM_INFO_PROTOCOL::Owned},
    {kSetupTpmPlatformHierarchy, &TPM_INFO_PROTOCOL::PlatformHierarchy},
    {kSetupTpmStorageHierarchy, &TPM_INFO_PROTOCOL::StorageHierarchy},
    {kSetupTpmAbsent, nullptr},
    {kSetupTpmInterfaceType, &TPM_INFO_PROTOCOL::InterfaceType},
};

void CacheSetupByte(size_t offset, UINT8 value) {
    SetCachedValue(VARIABLE_INDEX_SETUP, offset, sizeof(value), &value);
}

// The register is only probed while the TPM is switched on, both now and as the defaults have it.
bool IsTpmAbsent(ByteSpan cached_setup) {
    constexpr UINT64 kTpmAccessRegister = 0xFED40000;
    constexpr UINT8 kNoDevice = 0xFF;
    return cached_setup[kSetupTpmProbeEnabled] != 0 && ReadStoredSetupByte(kSetupTpmProbeEnabled).value_or(0) != 0 &&
           ReadMmio<UINT8>(kTpmAccessRegister) == kNoDevice;
}

// The page's questions compare each byte with its bank's own bit; only the last supported bank is a plain 0 or 1.
void CachePcrBanks(UINT32 supported) {
    const UINT8 active = Load<UINT8>(ReadVariable(kPcrBitmapVariable).value_or(Bytes{})).value_or(0);
    for (size_t bank = 0; bank < kPcrBankCount; ++bank) {
        const auto bit = static_cast<UINT8>(1 << bank);
        const auto support = static_cast<UINT8>(supported & bit);
        CacheSetupByte(kSetupActivePcrBanks + bank, active & bit);
        CacheSetupByte(kSetupSupportedPcrBanks + bank, bank + 1 < kPcrBankCount ? support : support >> bank);
    }
}

}  // namespace

EFI_STATUS FillTpmSetupValues() {
    auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    if (!services) {
        return EFI_NOT_FOUND;
    }
    void* data = nullptr;
    UINTN size = 0;
    if (const EFI_STATUS status = services->FindCachedVariable(kSetupVariable.Name, &kSetupGuid, &data, &size);
        EFI_ERROR(status) || size <= kSetupTpmProbeEnabled) {
        return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
    }
    const bool absent = IsTpmAbsent({static_cast<const UINT8*>(data), size});
    const auto* tpm = LocateProtocol<TPM_INFO_PROTOCOL>();
    if (!tpm) {
        return EFI_NOT_FOUND;
    }
    for (const auto& [offset, field] : kCopiedFields) {
        CacheSetupByte(offset, field ? tpm->*field : static_cast<UINT8>(absent));
    }
    CachePcrBanks(tpm->SupportedPcrBanks);
    return EFI_SUCCESS;
}
