#pragma once

#include "boot/processor/cpu_type.h"

struct PStateFields {
    UINT8 Fid;
    UINT8 Did;
    UINT8 Vid;
};

struct MemoryRate {
    UINT32 Rate;  // Tenths of MT/s.
    UINT8 Row;    // From 1, in the table of rates.
};

// The platform's overclocking settings. Base clocks are in units of 100 Hz; 0 is not set.
struct PACKED OVERCLOCK_RECORD {
    static constexpr UINT16 kAuto = 0;
    static constexpr UINT16 kNominal = 3;

    UINT16 Mode;
    UINT8 Reserved2;
    UINT32 BaseClock;
    UINT8 Reserved7[17];
    UINT16 MemoryMode;
    UINT8 Reserved26;
    UINT32 MemoryBaseClock;
};
static_assert(offsetof(OVERCLOCK_RECORD, MemoryMode) == 24 && offsetof(OVERCLOCK_RECORD, MemoryBaseClock) == 27);

// P-state 0's definition; the others follow it.
inline constexpr UINT32 kPStateDefinitionMsr = 0xC0010064;
// The frequency id is the definition's low byte.
inline constexpr unsigned kPStateDidShift = 8;
inline constexpr UINT64 kPStateDidMask = 0x3F;
inline constexpr unsigned kPStateVidShift = 14;

// The voltage id that the processor asks its core regulator for, in the register's top byte.
inline constexpr UINT32 kSmnCoreVidRegister = 0x5A054;
inline constexpr unsigned kSmnCoreVidShift = 24;
// What 1.55 V less 6.25 mV for each step above the id 0 gives.
inline constexpr UINT32 kZeroVoltVid = 248;
inline constexpr UINT32 kVidStepHundredthsOfMillivolt = 625;

// A register of the system management network.
UINT32 ReadSmnRegister(UINT32 address);

// Clock, voltage and memory information of a family 17h processor. Core clocks are in MHz, and 0 for a zero divisor.
struct CPU_INFO_OPS {
    CPU_TYPE_CODE CpuType;
    bool CpuFlag;

    static constexpr UINT32 ClockFromFidDid(UINT8 fid, UINT8 did) { return did == 0 ? 0 : fid * 200u / did; }
    static constexpr UINT32 GetClockCeiling() { return ClockFromFidDid(255, 8); }
    static constexpr UINT32 GetClockFloor() { return 2300; }
    static constexpr UINT32 GetClockStep() { return ClockFromFidDid(1, 8); }
    // The clock that the platform recorded in CMOS; 0 on the types for which it records none.
    UINT32 GetCmosCoreClock() const;
    static UINT32 GetP0CoreClock();
    static PStateFields GetPStateFields(UINT8 pstate);
    static UINT32 GetPStateClock(UINT8 pstate);
    // Hundredths of a millivolt.
    static UINT32 GetSviVoltage();
    // A slot that this board's processors leave empty.
    static EFI_STATUS GetReservedZero(UINT8* out) {
        if (out) {
            *out = 0;
        }
        return EFI_SUCCESS;
    }

    static UINT32 GetBaseClockSetting(const OVERCLOCK_RECORD& record);
    // MT/s.
    static UINT64 GetScaledMemoryRate(const OVERCLOCK_RECORD& record);

    static MemoryRate GetMemoryRate();
    // The code of the lowest rate that is not below `rate`, and back; 0 when there is none.
    static UINT8 RateToMemClkCode(UINT32 rate);
    static UINT32 MemClkCodeToRate(UINT8 code);
};

// Nothing when the platform reports a processor that has no such operations.
std::optional<CPU_INFO_OPS> SelectCpuInfoOps();
