#include "tests/support/uefi/hardware.h"

#include "platform/services.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr UINT16 kResetControlPort = 0xCF9;
constexpr UINT32 kResetProcessor = 0x04;
constexpr UINT32 kFullReset = 0x08;

}  // namespace

FakeHardware::FakeHardware() {
    BIND_SERVICE(access_, ReadPort);
    BIND_SERVICE(access_, WritePort);
    BIND_SERVICE(access_, ReadMemory);
    BIND_SERVICE(access_, WriteMemory);
    BIND_SERVICE(access_, ReadMsr);
    BIND_SERVICE(access_, WriteMsr);
    BIND_SERVICE(access_, Cpuid);
    BIND_SERVICE(access_, ReadPcd);
}

UINT32 FakeHardware::ReadMemory(UINT64 address, UINTN width) {
    UINT32 value = 0;
    for (UINTN i = 0; i < width; ++i) {
        value |= UINT32{memory_[address + i]} << 8 * i;
    }
    return value;
}

void FakeHardware::WriteMemory(UINT64 address, UINTN width, UINT32 value) {
    for (UINTN i = 0; i < width; ++i) {
        memory_[address + i] = static_cast<UINT8>(value >> 8 * i);
    }
}

void FakeHardware::WritePort(UINT16 port, UINTN, UINT32 value) {
    port_writes.push_back({port, value});
    if (port == kResetControlPort && (value & kResetProcessor)) {
        gRT->ResetSystem(value & kFullReset ? EfiResetCold : EfiResetWarm, EFI_SUCCESS, 0, nullptr);
    }
}

EFI_STATUS FakeHardware::ReadPcd(UINTN token, UINTN, UINT64* value) {
    if (!pcds.contains(token)) {
        return EFI_NOT_FOUND;
    }
    *value = pcds.at(token);
    return EFI_SUCCESS;
}
