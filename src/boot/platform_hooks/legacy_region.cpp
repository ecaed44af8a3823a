#include "boot/platform_hooks/legacy_region.h"

#include <array>
#include <utility>

#include "boot/board_setup.h"
#include "platform/hardware.h"
#include "platform/modules/legacy_region.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/configuration_tables.h"

namespace {

constexpr VariableId kRsdpAddrVariable{u"RsdpAddr", kSetupGuid};
constexpr VariableId kExitFlagVariable{u"Exitflag", LEGACY_REGION_PLACEMENT_PROTOCOL::kGuid};

constexpr UINTN kParagraph = 16;
constexpr size_t kRsdpRevisionOffset = 15;
constexpr size_t kAcpi1RsdpSize = 20;
constexpr size_t kAcpi2RsdpSize = 36;
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr char kUefiMarker[] = "IFE$";

LEGACY_REGION_RANGE gLegacyRsdpCopy{};

constexpr UINT32 kSyscfgMsr = 0xC0010010;
constexpr UINT64 kFixedMtrrDramBitsAccessible = 1 << 18 | 1 << 19;
constexpr std::array<UINT32, 4> kFixedMtrrs = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr UINT64 kReadAndWriteDram = 0x1818181818181818;

std::array<UINT64, kFixedMtrrs.size()> gSavedMtrrs{};

const StateReset kReset([] {
    gLegacyRsdpCopy = {};
    gSavedMtrrs = {};
});

// While it lives, accesses to the E and F segments go to DRAM instead of the flash chip.
class WritableLegacyRegion {
public:
    WritableLegacyRegion() { SetLegacyRegionWritable(true); }
    ~WritableLegacyRegion() { SetLegacyRegionWritable(false); }
    WritableLegacyRegion(const WritableLegacyRegion&) = delete;
    WritableLegacyRegion& operator=(const WritableLegacyRegion&) = delete;
};

const UINT8* FindRsdp() {
    const void* rsdp = GetConfigurationTable(kAcpi2TableGuid);
    return static_cast<const UINT8*>(rsdp ? rsdp : GetConfigurationTable(kAcpi1TableGuid));
}

}  // namespace

void SetLegacyRegionWritable(bool writable) {
    const UINT64 syscfg = ReadMsr(kSyscfgMsr);
    WriteMsr(kSyscfgMsr, syscfg | kFixedMtrrDramBitsAccessible);
    for (size_t i = 0; i < kFixedMtrrs.size(); ++i) {
        if (writable) {
            gSavedMtrrs[i] = ReadMsr(kFixedMtrrs[i]);
            WriteMsr(kFixedMtrrs[i], kReadAndWriteDram);
        } else {
            WriteMsr(kFixedMtrrs[i], gSavedMtrrs[i]);
        }
    }
    WriteMsr(kSyscfgMsr, syscfg);
}

EFI_STATUS CopyLegacyFSegmentTables() {
    const UINT8* rsdp = FindRsdp();
    const auto* region = LocateProtocol<LEGACY_REGION_PLACEMENT_PROTOCOL>();
    if (!rsdp || !region) {
        return EFI_NOT_FOUND;
    }
    if (ReadVariable(kExitFlagVariable)) {
        return EFI_SUCCESS;
    }
    const size_t rsdp_size = rsdp[kRsdpRevisionOffset] >= 2 ? kAcpi2RsdpSize : kAcpi1RsdpSize;
    region->Insert(rsdp, kParagraph, rsdp_size, &gLegacyRsdpCopy);
    LEGACY_REGION_RANGE placed{};
    const EFI_STATUS status = region->Insert(kUefiMarker, kParagraph, sizeof(kUefiMarker), &placed);
    const void* smbios = GetConfigurationTable(kSmbiosTableGuid);
    return smbios ? region->Insert(smbios, kParagraph, kSmbiosEntryPointSize, &placed) : status;
}

void ClearLegacyRsdpCopy() {
    if (gLegacyRsdpCopy.Address == 0 || ReadStoredSetupByte(kSetupCsmMode) != CSM_MODE_ENABLED) {
        return;
    }
    const WritableLegacyRegion writable;
    for (UINT64 offset = 0; offset < gLegacyRsdpCopy.Size; ++offset) {
        WriteMmio<UINT8>(gLegacyRsdpCopy.Address + offset, 0);
    }
}

EFI_STATUS UpdateRsdpAddrVariable() {
    if (ReadStoredSetupByte(kSetupPublishRsdp).value_or(0) == 0) {
        return EFI_SUCCESS;
    }
    const UINT8* rsdp = FindRsdp();
    if (!rsdp) {
        DeleteVariable(kRsdpAddrVariable);
        return EFI_NOT_FOUND;
    }
    return WriteVariableAs(kRsdpAddrVariable, kVolatileRuntime, reinterpret_cast<UINT64>(rsdp));
}
