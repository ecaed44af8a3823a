/*
 * Checks how the processor is identified and how its registers are turned into clocks, memory
 * rates and voltages. The tests put raw values into the fake machine's CPUID, MSRs, ports, PCI
 * configuration and tokens, and then compare what the code under test makes of them. CPU_INFO_OPS
 * is used both through the object that SelectCpuInfoOps picks from the platform's register and
 * through static functions that need no selection.
 */
#include <gmock/gmock.h>

#include "boot/processor/chipset_locations.h"
#include "boot/processor/cpu_info_ops.h"
#include "platform/hardware.h"
#include "platform/modules/platform_register.h"
#include "tests/support/firmware_test.h"

namespace {

using testing::FieldsAre;
using ProcessorTest = FirmwareTest;

// The signature goes into EAX and the package into the top four bits of EBX. 0x870F10 has no type
// of its own and still has a chipset bridge, so the two lookups are separate. With package 7 both
// fail, even for a signature known from package 2; -1 means no bridge.
TEST_F(ProcessorTest, OnlyAm4ProcessorsAreKnown) {
    const struct {
        UINT32 signature;
        UINT32 package;
        CPU_TYPE_CODE type;
        int chipset_function;
    } kCases[] = {
        {0x660F51, 2, CPU_TYPE_FAMILY15_MODEL60, 4}, {0x800F11, 2, CPU_TYPE_FAMILY17_MODEL00, 3},
        {0x800F82, 2, CPU_TYPE_FAMILY17_MODEL08, 3}, {0x810F10, 2, CPU_TYPE_FAMILY17_MODEL10, 2},
        {0x820F01, 2, CPU_TYPE_FAMILY17_MODEL20, 2}, {0x870F10, 2, CPU_TYPE_UNKNOWN, 3},
        {0x800F11, 7, CPU_TYPE_UNKNOWN, -1},
    };
    for (const auto& test : kCases) {
        machine.hardware.cpuid[0x80000001] = {.Eax = test.signature, .Ebx = test.package << 28};
        const std::optional<PCI_BRIDGE_LOCATION> bridge = GetChipsetBridgeLocation();
        EXPECT_EQ(GetCpuTypeCode(), test.type) << test.signature;
        EXPECT_EQ(bridge ? bridge->Function : -1, test.chipset_function) << test.signature;
    }
}

TEST_F(ProcessorTest, ThePlatformsRegisterSelectsTheOperations) {
    // Static, because the lambda below becomes a plain function pointer and cannot capture a
    // local.
    static UINT8 type_register;
    EXPECT_FALSE(SelectCpuInfoOps());
    PLATFORM_REGISTER_PROTOCOL registers{.ReadRegister = [](PLATFORM_REGISTER_PROTOCOL*, UINT16, UINT8* value) EFIAPI {
        *value = type_register;
        return EFI_SUCCESS;
    }};
    InstallProtocol(&registers);
    // The port holds 8 for the whole test. Type 3 still reports a clock of 0 and type 0x85 reports
    // 200, so the selected operations decide whether the port counts.
    machine.hardware.ports[0x73] = 8;
    type_register = 1;
    EXPECT_FALSE(SelectCpuInfoOps());
    type_register = 3;
    EXPECT_EQ(SelectCpuInfoOps()->GetCmosCoreClock(), 0u);
    type_register = 0x85;
    EXPECT_THAT(*SelectCpuInfoOps(), FieldsAre(CPU_TYPE_FAMILY17_MODEL08, true));
    EXPECT_EQ(SelectCpuInfoOps()->GetCmosCoreClock(), 200u);
}

TEST_F(ProcessorTest, ClocksAndRatesAreDecoded) {
    // Multiplier 144 and divisor 8 give 200 * 144 / 8 = 3600 MHz. The next register has a
    // multiplier but no divisor, and the result has to be 0 and not a division by zero.
    machine.hardware.msrs[kPStateDefinitionMsr] = 0x20 << 14 | 8 << 8 | 144;
    machine.hardware.msrs[0xC0010065] = 144;
    EXPECT_THAT(CPU_INFO_OPS::GetPStateFields(0), FieldsAre(144, 8, 0x20));
    EXPECT_EQ(CPU_INFO_OPS::GetP0CoreClock(), 3600u);
    EXPECT_EQ(CPU_INFO_OPS::GetPStateClock(1), 0u) << "a divisor of 0";

    // Writes the data register directly, so the reads that follow get this value whichever SMN
    // address they ask for.
    const auto answer_smn_with = [](UINT32 value) { WritePciConfig({0, 0, 0}, 0xBC, value); };
    answer_smn_with(19);
    EXPECT_THAT(CPU_INFO_OPS::GetMemoryRate(), FieldsAre(13333, 3));
    answer_smn_with(0x20 << 24 | 44);
    EXPECT_THAT(CPU_INFO_OPS::GetMemoryRate(), FieldsAre(29333, 10));
    EXPECT_EQ(CPU_INFO_OPS::GetSviVoltage(), 135000u);
    // Rates are in tenths: 29333 at a base clock raised by a tenth is 32266, and the last digit is
    // dropped to give 3226.
    EXPECT_EQ(CPU_INFO_OPS::GetScaledMemoryRate({.MemoryBaseClock = 1100000}), 3226u);
    EXPECT_EQ(CPU_INFO_OPS::RateToMemClkCode(29000), 44);
    EXPECT_EQ(CPU_INFO_OPS::RateToMemClkCode(50000), 0);
    EXPECT_EQ(CPU_INFO_OPS::MemClkCodeToRate(63), 42000u);
    // Starts as 7, so that the 0 afterwards must have been written by the call.
    UINT8 reserved = 7;
    EXPECT_EQ(CPU_INFO_OPS::GetReservedZero(&reserved), EFI_SUCCESS);
    EXPECT_EQ(reserved, 0);

    const OVERCLOCK_RECORD raised{.Mode = 1, .BaseClock = 1020000};
    EXPECT_EQ(CPU_INFO_OPS::GetBaseClockSetting(raised), 1020000u);
    // With this token set, the clock in the record is passed over and the nominal 1000000 is
    // returned.
    machine.hardware.pcds[45] = 1;
    EXPECT_EQ(CPU_INFO_OPS::GetBaseClockSetting(raised), 1000000u);
}

}  // namespace
