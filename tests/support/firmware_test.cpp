#include "tests/support/firmware_test.h"

#include <memory>

#include "platform/print.h"

void PrintTo(const EFI_GUID& guid, std::ostream* out) {
    *out << Format("%g", guid);
}

FirmwareTest::~FirmwareTest() {
    CheckForLeaks();
}

void FirmwareTest::PowerCycle() {
    CheckForLeaks();
    std::vector<FakeNvram::Variable> variables = machine.nvram.Persistent();
    std::destroy_at(&machine);
    std::construct_at(&machine);
    machine.nvram.variables = std::move(variables);
}

void FirmwareTest::CheckForLeaks() {
    machine.ReleaseFirmwareState();
    if (machine.processor.state() == FakeProcessor::State::kIdle) {
        EXPECT_EQ(machine.memory.live_allocations(), 0u) << machine.memory.bytes_in_use() << " bytes of pool leaked";
    }
}
