#pragma once

#include "boot/processor/cpu_type.h"
#include "platform/bytes.h"

struct PStateFields {
    UINT8 Fid;
    UINT8 Did;
    UINT8 Vid;
};

struct MemoryRate {
    UINT32 Rate;  // Tenths of MT/s.
    UINT8 Row;    // From 1, in the table of rates.
};

// Clock, voltage and memory information of a family 17h processor. Core clocks are in MHz, and 0 for a zero divisor.
struct CPU_INFO_OPS {
    CPU_TYPE_CODE CpuType;
    bool CpuFlag;

    static UINT32 GetClockCeiling();
    static UINT32 GetClockFloor();
    static UINT32 GetClockStep();
    // The clock that the platform recorded in CMOS; 0 on the types for which it records none.
    UINT32 GetCmosCoreClock() const;
    static UINT32 GetP0CoreClock();
    static PStateFields GetPStateFields(UINT8 pstate);
    static UINT32 GetPStateClock(UINT8 pstate);
    static UINT32 ClockFromFidDid(UINT8 fid, UINT8 did);
    // Hundredths of a millivolt.
    static UINT32 GetSviVoltage();

    // Both take the platform's overclocking record; 1000000 stands for the nominal base clock.
    static UINT32 GetBaseClockSetting(ByteSpan record);
    static UINT64 GetScaledMemoryRate(ByteSpan record);

    static MemoryRate GetMemoryRate();
    // The code of the lowest rate that is not below `rate`, and back; 0 when there is none.
    static UINT8 RateToMemClkCode(UINT32 rate);
    static UINT32 MemClkCodeToRate(UINT8 code);
};

// Nothing when the platform reports a processor that has no such operations.
std::optional<CPU_INFO_OPS> SelectCpuInfoOps();
