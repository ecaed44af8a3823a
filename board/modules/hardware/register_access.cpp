/*
 * Routes the driver's hardware accesses to the model, to a store of written values, or to the
 * native hardware. Memory and MSR writes land in gRegisters, and reads look there before asking
 * the PCI and processor models. The SMN data register is the exception: its reads go to the
 * processor model. Ports and CPUID leaves that the model does not cover pass through to
 * NativeHardware.
 */
#include "board/modules/hardware/register_access.h"

#include <array>
#include <map>

#include "board/modules/hardware/pci_bus.h"
#include "board/modules/hardware/processor.h"
#include "boot/board_setup.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/modules/board_sensors.h"
#include "platform/modules/pcd_tokens.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

constexpr UINT16 kSuperIoGpioPorts = 16;

constexpr UINT64 kPciWindowSize = 64 << 20;
constexpr UINT64 kSmnIndex = PciAddress{0, 0, 0}.Register(0xB8);
constexpr UINT64 kSmnData = PciAddress{0, 0, 0}.Register(0xBC);

constexpr UINT8 kThirdWideSlotPin = 0x84;

// A byte index into 256 bytes of CMOS cannot go out of range. Memory is kept byte by byte, so
// reads and writes may differ in width and alignment.
struct Registers {
    UINT8 CmosIndex = 0;
    std::array<UINT8, 256> Cmos{};
    std::map<UINT64, UINT8> Memory;  // What was written; everything else reads 0.
    std::map<UINT32, UINT64> Msrs;
};

Registers gRegisters;

const StateReset kReset([] { gRegisters = {}; });

UINT32 EFIAPI In(UINT16 port, UINTN width) {
    if (port == kExtendedCmosDataPort) {
        return gRegisters.Cmos[gRegisters.CmosIndex];
    }
    // Those pins are high: their slots are empty.
    const bool is_gpio = port >= kSuperIoGpioPort && port < kSuperIoGpioPort + kSuperIoGpioPorts;
    return is_gpio ? UINT8_MAX : NativeHardware().ReadPort(port, width);
}

void EFIAPI Out(UINT16 port, UINTN width, UINT32 value) {
    if (port == kExtendedCmosIndexPort) {
        gRegisters.CmosIndex = static_cast<UINT8>(value);
    } else if (port == kExtendedCmosDataPort) {
        gRegisters.Cmos[gRegisters.CmosIndex] = static_cast<UINT8>(value);
    } else {
        NativeHardware().WritePort(port, width, value);
    }
}

// A written byte hides the modelled configuration space at that address.
UINT8 ReadByte(UINT64 address) {
    if (const auto written = gRegisters.Memory.find(address); written != gRegisters.Memory.end()) {
        return written->second;
    }
    // The subtraction is unsigned, so an address below the window wraps to a large offset and
    // fails this one test too.
    if (const UINT64 offset = address - kPciConfigWindow; offset < kPciWindowSize) {
        // Each bus takes 1 MB, each device 32 KB and each function 4 KB: offset 0x301000 is bus 3,
        // device 0, function 1, the SATA controller.
        const PciAddress function{static_cast<UINT8>(offset >> 20), static_cast<UINT8>(offset >> 15 & 31),
                                  static_cast<UINT8>(offset >> 12 & 7)};
        return ReadModelPciConfig(function, offset & 0xFFF);
    }
    return 0;
}

UINT32 EFIAPI ReadMemory(UINT64 address, UINTN width) {
    // SMN is reached through an index and data pair: the caller writes the address to kSmnIndex
    // first, and the read here picks it up.
    if (address == kSmnData) {
        return ReadModelSmn(ReadMemory(kSmnIndex, sizeof(UINT32)));
    }
    UINT32 value = 0;
    // The width must not exceed the four bytes of value. Bytes not read stay 0, so narrow reads
    // are zero-extended.
    for (UINT8& byte : MutableBytesOf(value).first(width)) {
        byte = ReadByte(address++);
    }
    return value;
}

void EFIAPI WriteMemory(UINT64 address, UINTN width, UINT32 value) {
    for (UINT8 byte : BytesOf(value).first(width)) {
        gRegisters.Memory[address++] = byte;
    }
}

UINT64 EFIAPI GetMsr(UINT32 index) {
    // The check for a stored value matters because indexing the map alone would insert a 0 and
    // hide the modelled value.
    return gRegisters.Msrs.contains(index) ? gRegisters.Msrs[index] : ReadModelMsr(index);
}

void EFIAPI SetMsr(UINT32 index, UINT64 value) {
    gRegisters.Msrs[index] = value;
}

void EFIAPI QueryCpuid(UINT32 leaf, CpuidResult* result) {
    if (const std::optional<CpuidResult> modelled = ReadModelCpuid(leaf)) {
        *result = *modelled;
    } else {
        NativeHardware().Cpuid(leaf, result);
    }
}

EFI_STATUS EFIAPI GetPcd(UINTN token, UINTN, UINT64* value) {
    switch (token) {
    case kPcdBaseClock:
        *value = kBaseClockMhz * CPU_CLOCK_INFO_PROTOCOL::kBaseClockUnitsPerMhz;
        return EFI_SUCCESS;
    case kPcdOverclockFailed:
        *value = 0;
        return EFI_SUCCESS;
    // Read from the stored setup at each call, so a changed SATA mode shows without reinstalling.
    case kPcdSataRaidMode:
        *value = ReadStoredSetupByte(kSetupSataMode) == kSataModeRaid;
        return EFI_SUCCESS;
    default:
        return EFI_NOT_FOUND;
    }
}

constexpr HARDWARE_ACCESS_PROTOCOL kAccess{In, Out, ReadMemory, WriteMemory, GetMsr, SetMsr, QueryCpuid, GetPcd};

}  // namespace

void InstallRegisterAccess() {
    // Unwritten memory reads 0, so the high level that marks an empty socket has to be stored
    // explicitly.
    for (UINT8 pin_of_empty_socket : {kM2SataPin, kM2PresencePin, kThirdWideSlotPin}) {
        WriteMemory(FchGpioRegister(pin_of_empty_socket), sizeof(UINT32), kFchGpioLevel);
    }
    InstallProtocol(&kAccess);
}
