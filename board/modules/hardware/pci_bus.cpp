/*
 * Models PCI configuration space from a fixed table of functions. ReadModelPciConfig builds a
 * function's 256 bytes afresh on each call and returns one of them, so nothing written is kept
 * here. The graphics card's PCI I/O protocol reads through the same function, which keeps both
 * views of the card alike.
 */
#include "board/modules/hardware/pci_bus.h"

#include <algorithm>
#include <array>

#include "platform/modules/board_sensors.h"
#include "platform/services.h"
#include "platform/uefi/pci_io.h"

namespace {

constexpr UINT16 kHostBridge = 0x0600;
constexpr UINT16 kBridge = 0x0604;
constexpr UINT16 kAhci = 0x0106;
constexpr UINT16 kDisplay = 0x0300;

constexpr UINT32 kChipsetId = 0x43C61022;
constexpr UINT8 kChipsetGppIndex = 7;
constexpr PciAddress kGraphicsCard{9, 0, 0};

// The bus numbers and the link width matter for bridges alone; ConfigSpaceOf ignores them for
// other classes.
struct Function {
    PciAddress Address;
    UINT32 Id;
    UINT16 Class;
    UINT8 SecondaryBus = 0;
    UINT8 SubordinateBus = 0;
    UINT8 LinkWidth = 0;
};

// The bus ranges must nest for a walk of the tree to work: the root port covers buses 3 to 8, the
// chipset bridge on bus 3 covers 4 to 8, and each bridge on bus 4 covers one of 5 to 8. The
// graphics card is on bus 9, behind 0:3.1.
constexpr Function kFunctions[] = {
    {{0, 0, 0}, 0x14501022, kHostBridge},
    {kChipsetRootPort, 0x14531022, kBridge, 3, 8, 4},
    {kChipsetSata, 0x43C81022, kAhci},
    {{3, 0, 2}, kChipsetId, kBridge, 4, 8, 4},
    {{4, 1, 0}, 0x43C71022, kBridge, 5, 5},
    {{4, 4, 0}, 0x43C71022, kBridge, 6, 6},
    {{4, 6, 0}, 0x43C71022, kBridge, 7, 7},
    {{4, 7, 0}, 0x43C71022, kBridge, 8, 8},
    {{0, 3, 1}, 0x14531022, kBridge, 9, 9, 16},
    {kGraphicsCard, 0x67DF1002, kDisplay},
    {{0, 8, 1}, 0x14541022, kBridge, 10, 10, 16},
    {{10, 0, 2}, 0x79011022, kAhci},
};

std::array<UINT8, 256> ConfigSpaceOf(const Function& function) {
    constexpr UINT8 kExpressCapabilityAt = 0x58;
    constexpr UINT16 kThirdGeneration = 3;
    std::array<UINT8, 256> space{};
    Store(space, kPciIdOffset, function.Id);
    Store(space, kPciClassOffset, function.Class);
    if (function.Class == kBridge) {
        space[kPciSecondaryBusOffset] = function.SecondaryBus;
        space[kPciSubordinateBusOffset] = function.SubordinateBus;
        space[kPciStatusOffset] = kPciStatusHasCapabilities;
        space[kPciCapabilitiesOffset] = kExpressCapabilityAt;
        space[kExpressCapabilityAt] = kPciExpressCapability;
        constexpr UINT16 kLinkCapabilitiesOffset = 0x0C;
        Store(space, kExpressCapabilityAt + kLinkCapabilitiesOffset, UINT32{kThirdGeneration});
        // The speed sits in the low four bits and the width above them: four lanes give 0x43, and
        // sixteen give 0x103, which needs the 16-bit type.
        Store(space, kExpressCapabilityAt + kPciExpressLinkStatusOffset,
              static_cast<UINT16>(function.LinkWidth << 4 | kThirdGeneration));
    }
    return space;
}

EFI_STATUS EFIAPI ReadCardConfig(EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH width, UINT32 offset, UINTN count,
                                 void* data) {
    // The width value is the base-2 logarithm of the access size, so two 16-bit reads give 2 << 1
    // = 4 bytes.
    for (UINT8& byte : MutableByteSpan(static_cast<UINT8*>(data), count << width)) {
        byte = ReadModelPciConfig(kGraphicsCard, static_cast<UINT16>(offset++));
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetCardLocation(EFI_PCI_IO_PROTOCOL*, UINTN* segment, UINTN* bus, UINTN* device, UINTN* function) {
    *segment = 0;
    *bus = kGraphicsCard.Bus;
    *device = kGraphicsCard.Device;
    *function = kGraphicsCard.Function;
    return EFI_SUCCESS;
}

// One function without parameters can fill slots of any signature, as the caller cleans up the
// stack in the x64 UEFI calling convention.
EFI_STATUS EFIAPI Refuse() {
    return EFI_UNSUPPORTED;
}

// The platform's own drivers and the operating system's loader see this handle too, so no slot may be null.
EFI_PCI_IO_PROTOCOL MakeCardIo() {
    // The members before RomSize are all function pointers, so the structure can be filled as an
    // array up to there. The real functions go in afterwards, or the fill would overwrite them.
    std::array<void*, offsetof(EFI_PCI_IO_PROTOCOL, RomSize) / sizeof(void*)> slots;
    slots.fill(reinterpret_cast<void*>(Refuse));
    EFI_PCI_IO_PROTOCOL io{};
    Store(MutableBytesOf(io), 0, slots);
    io.Pci.Read = ReadCardConfig;
    io.GetLocation = GetCardLocation;
    return io;
}

}  // namespace

// A listed function reads 0 beyond its 256 bytes, unlike a missing one.
UINT8 ReadModelPciConfig(PciAddress address, UINT16 offset) {
    const Function* function = std::ranges::find(kFunctions, address, &Function::Address);
    return function == std::end(kFunctions) ? UINT8_MAX : Load<UINT8>(ConfigSpaceOf(*function), offset).value_or(0);
}

void InstallPciDevices() {
    // These objects are static because their addresses are handed out and must outlive this call.
    static constexpr CHIPSET_RECORD kChipset{.GppIndex = kChipsetGppIndex, .ChipsetId = kChipsetId};
    static constexpr CHIPSET_INFO_PROTOCOL kChipsetInfo{.Chipset = &kChipset};
    static const EFI_PCI_IO_PROTOCOL kCardIo = MakeCardIo();
    InstallProtocol(&kChipsetInfo);
    InstallProtocol(&kCardIo);
}
