/*
 * Chooses an operating point from the stored tuning settings and reports it consistently through
 * several interfaces. InstallProcessor makes the choice once and fills the clock record from it;
 * the MSR, SMN and memory-module answers are computed from gOperatingPoint when asked. Settings
 * stored later therefore take effect at the next InstallProcessor.
 */
#include "board/modules/hardware/processor.h"

#include <algorithm>

#include "boot/processor/cpu_info_ops.h"
#include "boot/processor/cpu_type.h"
#include "platform/modules/board_sensors.h"
#include "platform/modules/oc_settings.h"
#include "platform/modules/platform_register.h"
#include "platform/services.h"
#include "platform/setup_bytes.h"
#include "platform/text.h"

namespace {

constexpr OperatingPoint kStock{3600, 1200, 2666, 1200};
constexpr OperatingPoint kPowerSaving{3200, 1050, 2666, 1200};
constexpr OperatingPoint kOptimal{3900, 1325, 2933, 1350};

// With this divisor one step of the multiplier is 25 MHz.
constexpr UINT8 kCoreDivisor = 8;
constexpr UINT32 kRatioPerMultiplierStep = 25;

constexpr UINT32 kModuleSizeMb = 8192;
constexpr UINT32 kModuleCount = 2;

struct SmnRegister {
    UINT32 Offset;
    UINT32 Value;
};

// The same in both memory controllers: 16-18-18-38 and the secondary timings that go with it.
constexpr SmnRegister kMemoryController[] = {
    {0x104, 1u << 31},
    {0x204, 18 << 24 | 18 << 16 | 38 << 8 | 16},
    {0x208, 18 << 16 | 56},
    {0x20C, 10 << 24 | 7 << 8 | 5},
    {0x210, 28},
    {0x214, 10 << 16 | 4 << 8 | 14},
    {0x218, 20},
    {0x220, 4 << 24 | 1 << 16 | 5 << 8 | 4},
    {0x224, 4 << 24 | 1 << 16 | 7 << 8 | 6},
    {0x228, 7 << 8 | 3},
    {0x254, 7 << 24},
    {0x260, 214u << 22 | 347 << 11 | 467},
};

// The stock values stand until InstallProcessor runs.
OperatingPoint gOperatingPoint = kStock;
CPU_CLOCK_INFO_PROTOCOL gClockInfo;

// The optimal mode wins if both switches are set. With no stored settings neither byte loads as 1,
// and the stock point results.
OperatingPoint ChooseOcMode(ByteSpan settings) {
    if (Load<UINT8>(settings, kOcOptimal) == 1) {
        return kOptimal;
    }
    return Load<UINT8>(settings, kOcPowerSaving) == 1 ? kPowerSaving : kStock;
}

// The mode gives the starting point, then a stored ratio or memory rate that is not zero replaces
// its own field. A ratio of 38 becomes 3800 hundredths; the voltages stay those of the mode.
OperatingPoint ChooseOperatingPoint() {
    const Bytes settings = ReadVariable(kOcSettingsVariable).value_or(Bytes());
    OperatingPoint point = ChooseOcMode(settings);
    if (const UINT8 ratio = Load<UINT8>(settings, kOcCoreRatioOffset).value_or(0)) {
        point.CoreRatio = ratio * 100;
    }
    if (const UINT16 rate = Load<UINT16>(settings, kOcMemoryRateOffset).value_or(0)) {
        point.MemoryRate = rate;
    }
    return point;
}

// The identifier counts voltage steps downwards, so the highest voltage gives 0 and lower ones
// give larger numbers. The clamp keeps the unsigned subtraction from wrapping when the core
// voltage lies above that range.
UINT32 CoreVoltageId() {
    constexpr UINT32 kHundredthsPerMillivolt = 100;
    constexpr UINT32 kHighestMillivolts = kZeroVoltVid * kVidStepHundredthsOfMillivolt / kHundredthsPerMillivolt;
    return (kHighestMillivolts - std::min(gOperatingPoint.CoreMillivolts, kHighestMillivolts)) *
           kHundredthsPerMillivolt / kVidStepHundredthsOfMillivolt;
}

EFI_STATUS EFIAPI GetCpuName(const CPU_NAME_PROTOCOL*, UINTN, const CPU_NAME_RECORD** record) {
    static constexpr CPU_NAME_RECORD kRecord{.Name = "Virtual AM4 Eight-Core Processor"};
    *record = &kRecord;
    return EFI_SUCCESS;
}

// The modules sit in the second slot of each channel.
EFI_STATUS EFIAPI GetDimmInfo(UINT8 slot, DIMM_INFO_RECORD* record) {
    if (slot != 1 && slot != 3) {
        return EFI_NOT_FOUND;
    }
    *record = {.SizeMb = kModuleSizeMb, .SpeedMhz = gOperatingPoint.MemoryRate};
    CopyToField(record->PartName, u"Halden");
    return EFI_SUCCESS;
}

// The multiplier here is the stock one whatever the tuning: 3600 / 25 = 144. ReadModelMsr reports
// the tuned one. An unknown index reads 0 and still succeeds.
EFI_STATUS EFIAPI ReadPlatformRegister(PLATFORM_REGISTER_PROTOCOL*, UINT16 index, UINT8* value) {
    switch (index) {
    case kPlatformRegisterCpuType:
        *value = CPU_TYPE_FAMILY17_MODEL08;
        break;
    case kPlatformRegisterStockDivisor:
        *value = kCoreDivisor;
        break;
    case kPlatformRegisterStockMultiplier:
        *value = kStock.CoreRatio / kRatioPerMultiplierStep;
        break;
    default:
        *value = 0;
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPlatformStatus(PLATFORM_REGISTER_PROTOCOL*, UINT64* status) {
    *status = 0;
    return EFI_SUCCESS;
}

constexpr CPU_NAME_PROTOCOL kCpuName{GetCpuName};
constexpr DIMM_INFO_PROTOCOL kDimmInfo{GetDimmInfo};
constexpr PLATFORM_REGISTER_PROTOCOL kPlatformRegisters{.ReadRegister = ReadPlatformRegister,
                                                        .GetStatus = GetPlatformStatus};

}  // namespace

const OperatingPoint& GetOperatingPoint() {
    return gOperatingPoint;
}

std::optional<CpuidResult> ReadModelCpuid(UINT32 leaf) {
    constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
    constexpr CpuidResult kFamily17Model08InAm4{.Eax = 0x00800F82, .Ebx = 2u << 28};
    return leaf == kExtendedSignatureLeaf ? std::optional(kFamily17Model08InAm4) : std::nullopt;
}

// Packs the enable bit, voltage identifier, divisor and multiplier into one P-state definition. A
// ratio of 3900 gives the multiplier 3900 / 25 = 156; a ratio between two steps is rounded down.
// Other registers read 0.
UINT64 ReadModelMsr(UINT32 index) {
    constexpr UINT64 kPStateEnabled = UINT64{1} << 63;
    return index == kPStateDefinitionMsr
               ? kPStateEnabled | UINT64{CoreVoltageId()} << kPStateVidShift | UINT64{kCoreDivisor} << kPStateDidShift |
                     gOperatingPoint.CoreRatio / kRatioPerMultiplierStep
               : 0;
}

UINT32 ReadModelSmn(UINT32 address) {
    constexpr UINT32 kFirstController = 0x50000;
    constexpr UINT32 kSecondControllerBit = 0x100000;
    constexpr UINT32 kMemoryClock = 0x200;
    // This register lies outside the memory controllers, so it is matched by its full address
    // before the offset is worked out.
    if (address == kSmnCoreVidRegister) {
        return CoreVoltageId() << kSmnCoreVidShift;
    }
    // Dropping the controller bit folds both controllers onto one table: 0x50204 and 0x150204 both
    // give 0x204. An address below the first controller wraps to a huge offset, matches nothing
    // and reads 0.
    const UINT32 offset = (address & ~kSecondControllerBit) - kFirstController;
    if (offset == kMemoryClock) {
        // One unit is 200/3 MT/s, and adding 100 rounds to the nearest: 2666 gives 8098 / 200 =
        // 40, and 2933 gives 8899 / 200 = 44.
        return (gOperatingPoint.MemoryRate * 3 + 100) / 200;
    }
    const auto* found = std::ranges::find(kMemoryController, offset, &SmnRegister::Offset);
    return found == std::end(kMemoryController) ? 0 : found->Value;
}

void InstallProcessor() {
    // This must come before the clock record, which copies the chosen values.
    gOperatingPoint = ChooseOperatingPoint();
    gClockInfo = {.CpuFrequency = kBaseClockMhz * gOperatingPoint.CoreRatio / 100,
                  .BaseClock = kBaseClockMhz * CPU_CLOCK_INFO_PROTOCOL::kBaseClockUnitsPerMhz,
                  .CoreRatio = gOperatingPoint.CoreRatio,
                  .MemoryFrequency = gOperatingPoint.MemoryRate,
                  .MemorySize = kModuleCount * kModuleSizeMb};
    // Starting from a null handle, the first installation creates one and the others join it.
    EFI_HANDLE handle = nullptr;
    InstallProtocol(&gClockInfo, &handle);
    InstallProtocol(&kCpuName, &handle);
    InstallProtocol(&kDimmInfo, &handle);
    InstallProtocol(&kPlatformRegisters, &handle);
}
