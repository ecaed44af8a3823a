#include "boot/processor/cpu_info_ops.h"

#include <algorithm>
#include <array>

#include "platform/hardware.h"
#include "platform/modules/pcd_tokens.h"

namespace {

constexpr UINT32 kNominalBaseClock = 1000000;

struct MemClkRate {
    UINT8 Code;
    UINT16 Rate;
};

// Every fourth code up to 40, then all of them.
constexpr auto gMemClkRateTable = [] {
    std::array<MemClkRate, 29> table{};
    UINT8 code = 20;
    for (MemClkRate& row : table) {
        row = {code, static_cast<UINT16>(code * 2000 / 3)};
        code += code < 40 ? 4 : 1;
    }
    return table;
}();
static_assert(gMemClkRateTable.back().Code == 63);

}  // namespace

UINT32 ReadSmnRegister(UINT32 address) {
    constexpr PciAddress kRootComplex{0, 0, 0};
    constexpr UINT16 kIndexRegister = 0xB8;
    constexpr UINT16 kDataRegister = 0xBC;
    WritePciConfig<UINT32>(kRootComplex, kIndexRegister, address);
    return ReadPciConfig<UINT32>(kRootComplex, kDataRegister);
}

UINT32 CPU_INFO_OPS::GetCmosCoreClock() const {
    constexpr UINT8 kCmosDid = 0x65;
    constexpr UINT8 kCmosFid = 0x66;
    if (CpuType == CPU_TYPE_FAMILY17_MODEL10 || CpuType == CPU_TYPE_FAMILY17_MODEL20) {
        return 0;
    }
    const UINT8 fid = ReadExtendedCmos(kCmosFid);
    return ClockFromFidDid(fid, ReadExtendedCmos(kCmosDid));
}

UINT32 CPU_INFO_OPS::GetP0CoreClock() {
    return GetPStateClock(0);
}

PStateFields CPU_INFO_OPS::GetPStateFields(UINT8 pstate) {
    const UINT64 definition = ReadMsr(kPStateDefinitionMsr + pstate);
    return {.Fid = static_cast<UINT8>(definition),
            .Did = static_cast<UINT8>(definition >> kPStateDidShift & kPStateDidMask),
            .Vid = static_cast<UINT8>(definition >> kPStateVidShift)};
}

UINT32 CPU_INFO_OPS::GetPStateClock(UINT8 pstate) {
    const PStateFields fields = GetPStateFields(pstate);
    return ClockFromFidDid(fields.Fid, fields.Did);
}

UINT32 CPU_INFO_OPS::GetSviVoltage() {
    const UINT32 vid = ReadSmnRegister(kSmnCoreVidRegister) >> kSmnCoreVidShift;
    return (kZeroVoltVid - std::min(vid, kZeroVoltVid)) * kVidStepHundredthsOfMillivolt;
}

UINT32 CPU_INFO_OPS::GetBaseClockSetting(const OVERCLOCK_RECORD& record) {
    const bool overridden = record.Mode != OVERCLOCK_RECORD::kAuto && record.Mode != OVERCLOCK_RECORD::kNominal &&
                            record.BaseClock != 0 && ReadPcd<UINT8>(kPcdOverclockFailed) != 1;
    return overridden ? record.BaseClock : kNominalBaseClock;
}

UINT64 CPU_INFO_OPS::GetScaledMemoryRate(const OVERCLOCK_RECORD& record) {
    constexpr UINT64 kTenthsPerUnit = 10;
    const bool overridden = record.MemoryMode != OVERCLOCK_RECORD::kNominal && record.MemoryBaseClock != 0;
    const UINT64 base_clock = overridden ? record.MemoryBaseClock : kNominalBaseClock;
    return base_clock * GetMemoryRate().Rate / (kNominalBaseClock * kTenthsPerUnit);
}

MemoryRate CPU_INFO_OPS::GetMemoryRate() {
    constexpr UINT32 kChannel0Config = 0x50200;
    constexpr UINT32 kChannel1Config = 0x150200;
    constexpr UINT32 kMemClkCodeMask = 0x7F;
    constexpr MemoryRate kUnknownRate{gMemClkRateTable.front().Rate, 3};
    UINT32 code = ReadSmnRegister(kChannel0Config) & kMemClkCodeMask;
    if (code == 0) {
        code = ReadSmnRegister(kChannel1Config) & kMemClkCodeMask;
    }
    const auto row = std::ranges::find(gMemClkRateTable, code, &MemClkRate::Code);
    if (row == gMemClkRateTable.end()) {
        return kUnknownRate;
    }
    return {row->Rate, static_cast<UINT8>(row - gMemClkRateTable.begin() + 1)};
}

UINT8 CPU_INFO_OPS::RateToMemClkCode(UINT32 rate) {
    const auto row = std::ranges::lower_bound(gMemClkRateTable, static_cast<UINT16>(rate), {}, &MemClkRate::Rate);
    return row == gMemClkRateTable.end() ? 0 : row->Code;
}

UINT32 CPU_INFO_OPS::MemClkCodeToRate(UINT8 code) {
    const auto row = std::ranges::find(gMemClkRateTable, code, &MemClkRate::Code);
    return row == gMemClkRateTable.end() ? 0 : row->Rate;
}

std::optional<CPU_INFO_OPS> SelectCpuInfoOps() {
    const std::optional<PlatformCpuType> cpu = ReadPlatformCpuType();
    if (!cpu || cpu->Type < CPU_TYPE_FAMILY17_MODEL00 || cpu->Type > CPU_TYPE_FAMILY17_MODEL70) {
        return std::nullopt;
    }
    return CPU_INFO_OPS{cpu->Type, cpu->Flag};
}
