#include "tools/gpu/graphics_slots.h"

#include <algorithm>

#include "boot/processor/chipset_locations.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/state_reset.h"
#include "platform/uefi/pci_io.h"

namespace {

enum class Signal { kFchGpio, kSuperIo };

struct GPU_SLOT_DESCRIPTOR {
    PciAddress Bridge;
    bool BehindChipset;  // Then the bridge's bus is known only at run time.
    Signal Presence;
    UINT8 Pin;  // For the super I/O chip: the port in the high four bits, the bit in the low four.
    UINT8 IoMuxFunction = 0;
};

constexpr unsigned kSuperIoPinPortShift = 4;
constexpr UINT8 kSuperIoPinBitMask = 0xF;

using Descriptors = std::array<std::optional<GPU_SLOT_DESCRIPTOR>, kGpuSlotCount>;

constexpr Descriptors kAllSlots = {{
    {{{0, 1, 0}, true, Signal::kSuperIo, 0x46}},
    {{{0, 3, 1}, false, Signal::kFchGpio, 0x4C}},
    {{{0, 6, 0}, true, Signal::kSuperIo, 0x47}},
    {{{0, 3, 2}, false, Signal::kSuperIo, 0x4D}},
    {{{0, 7, 0}, true, Signal::kSuperIo, 0x48}},
    {{{0, 4, 0}, true, Signal::kFchGpio, 0x84, 2}},
}};

constexpr size_t kFirstWideSlot = 1;
constexpr size_t kSecondWideSlot = 3;
constexpr size_t kThirdWideSlot = 5;
// One card belongs in the first of these, two in the first two, and so on.
constexpr size_t kRecommendedSlots[] = {kFirstWideSlot, kSecondWideSlot, kThirdWideSlot};

constexpr UINT16 kAmdVendorId = 0x1002;
constexpr UINT16 kNvidiaVendorId = 0x10DE;
constexpr UINT8 kDisplayClass = 3;
constexpr UINT16 kBaseClassOffset = kPciClassOffset + 1;

struct BusRange {
    unsigned First;
    unsigned Last;
};

std::optional<GPU_SLOT_TABLE> gGpuSlotTable;

const StateReset kReset([] { gGpuSlotTable.reset(); });

Descriptors GetSlotDescriptors(const PCI_BRIDGE_LOCATION& chipset) {
    Descriptors slots = kAllSlots;
    // Processors with integrated graphics have lanes for one wide slot only.
    const CPU_TYPE_CODE cpu = GetCpuTypeCode();
    if (cpu == CPU_TYPE_FAMILY15_MODEL60 || cpu == CPU_TYPE_FAMILY17_MODEL10) {
        slots[kSecondWideSlot].reset();
    }
    if (cpu == CPU_TYPE_FAMILY17_MODEL10) {
        slots[kFirstWideSlot]->Bridge.Device = 1;
    }
    const PciAddress upstream_port{
        ReadPciConfig<UINT8>({chipset.Bus, chipset.Device, chipset.Function}, kPciSecondaryBusOffset), 0, 2};
    for (std::optional<GPU_SLOT_DESCRIPTOR>& slot : slots) {
        if (slot && slot->BehindChipset) {
            slot->Bridge.Bus = ReadPciConfig<UINT8>(upstream_port, kPciSecondaryBusOffset);
        }
    }
    return slots;
}

// A card pulls the slot's presence signal low.
bool IsCardInserted(const GPU_SLOT_DESCRIPTOR& slot) {
    if (slot.Presence == Signal::kSuperIo) {
        const UINT8 pins = ReadPort<UINT8>(kSuperIoGpioPort + (slot.Pin >> kSuperIoPinPortShift));
        return !(pins >> (slot.Pin & kSuperIoPinBitMask) & 1);
    }
    const UINT64 pin = FchGpioRegister(slot.Pin);
    WriteMmio<UINT8>(FchIoMuxRegister(slot.Pin), slot.IoMuxFunction);
    WriteMmio<UINT32>(pin, ReadMmio<UINT32>(pin) & ~kFchGpioOutputEnable);
    return !(ReadMmio<UINT32>(pin) & kFchGpioLevel);
}

std::optional<BusRange> GetBusesBehind(PciAddress bridge) {
    const BusRange buses{ReadPciConfig<UINT8>(bridge, kPciSecondaryBusOffset),
                         ReadPciConfig<UINT8>(bridge, kPciSubordinateBusOffset)};
    return buses.First == UINT8_MAX || buses.First > buses.Last ? std::nullopt : std::optional(buses);
}

bool SlotHasDisplayDevice(const GPU_SLOT_DESCRIPTOR& slot) {
    const std::optional<BusRange> buses = GetBusesBehind(slot.Bridge);
    return buses && std::ranges::any_of(LocateHandles(EFI_PCI_IO_PROTOCOL::kGuid), [&](EFI_HANDLE handle) {
               auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
               UINTN segment = 0;
               UINTN bus = 0;
               UINTN device = 0;
               UINTN function = 0;
               UINT8 base_class = 0;
               return !EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function)) && bus >= buses->First &&
                      bus <= buses->Last &&
                      !EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint8, kBaseClassOffset, 1, &base_class)) &&
                      base_class == kDisplayClass;
           });
}

// The link fields stay 0 when the bridge has no PCI Express capability.
void ReadLink(PciAddress bridge, GraphicsCard& card) {
    // More capabilities than this do not fit into configuration space: the list would be a loop.
    constexpr int kMostCapabilities = 48;
    constexpr UINT16 kLinkCapabilitiesOffset = 0x0C;  // From the capability.
    constexpr UINT8 kLinkSpeedMask = 0x3;
    const auto status = ReadPciConfig<UINT8>(bridge, kPciStatusOffset);
    if (status == UINT8_MAX || !(status & kPciStatusHasCapabilities)) {
        return;
    }
    auto capability = ReadPciConfig<UINT8>(bridge, kPciCapabilitiesOffset);
    for (int seen = 0; capability != 0 && seen < kMostCapabilities; ++seen) {
        if (ReadPciConfig<UINT8>(bridge, capability) == kPciExpressCapability) {
            const auto link = ReadPciConfig<UINT16>(bridge, capability + kPciExpressLinkStatusOffset);
            card.MaxLinkSpeed = ReadPciConfig<UINT8>(bridge, capability + kLinkCapabilitiesOffset) & kLinkSpeedMask;
            card.LinkSpeed = link & kLinkSpeedMask;
            card.LinkWidth = link >> kPciLinkWidthShift & kPciLinkWidthMask;
            return;
        }
        capability = ReadPciConfig<UINT8>(bridge, capability + kPciCapabilityNextOffset);
    }
}

std::optional<GraphicsCard> ScanBridgeForDisplay(PciAddress bridge) {
    constexpr unsigned kDevicesPerBus = 32;
    constexpr unsigned kFunctionsPerDevice = 8;
    constexpr unsigned kFunctionsPerBus = kDevicesPerBus * kFunctionsPerDevice;
    const std::optional<BusRange> buses = GetBusesBehind(bridge);
    if (!buses) {
        return std::nullopt;
    }
    for (unsigned i = buses->First * kFunctionsPerBus; i < (buses->Last + 1) * kFunctionsPerBus; ++i) {
        const PciAddress address{static_cast<UINT8>(i / kFunctionsPerBus),
                                 static_cast<UINT8>(i / kFunctionsPerDevice % kDevicesPerBus),
                                 static_cast<UINT8>(i % kFunctionsPerDevice)};
        const auto vendor = ReadPciConfig<UINT16>(address, kPciIdOffset);
        if (vendor != UINT16_MAX && vendor != 0 && ReadPciConfig<UINT8>(address, kBaseClassOffset) == kDisplayClass) {
            GraphicsCard card{.Vendor = vendor == kAmdVendorId      ? GpuVendor::kAmd
                                        : vendor == kNvidiaVendorId ? GpuVendor::kNvidia
                                                                    : GpuVendor::kOther,
                              .LinkWidth = 0,
                              .VendorId = vendor};
            ReadLink(bridge, card);
            return card;
        }
    }
    return std::nullopt;
}

void MarkMisplacedCards(GPU_SLOT_TABLE& table) {
    if (table.CardCount == 0 || table.CardCount > std::size(kRecommendedSlots)) {
        return;
    }
    const std::span recommended(kRecommendedSlots, table.CardCount);
    for (size_t i = 0; i < kGpuSlotCount; ++i) {
        if (table.Slots[i].Card && std::ranges::count(recommended, i) == 0) {
            table.Slots[i].State = GPU_SLOT_MISPLACED_CARD;
        }
    }
}

GPU_SLOT_TABLE SurveySlots(const Descriptors& descriptors, GPU_SLOT_TABLE table) {
    constexpr UINT8 kNarrowestSurveyed = 4;
    std::vector<GPU_SLOT_RECORD*> occupied;
    for (size_t i = 0; i < kGpuSlotCount; ++i) {
        if (!descriptors[i]) {
            continue;
        }
        GPU_SLOT_RECORD& slot = table.Slots[i];
        // A narrow slot's pin is read too, though only a wider slot counts a card.
        if (IsCardInserted(*descriptors[i]) && slot.Lanes >= kNarrowestSurveyed &&
            SlotHasDisplayDevice(*descriptors[i])) {
            occupied.push_back(&slot);
        }
        if (slot.Lanes == 1) {
            slot.State = GPU_SLOT_X1;
        } else if (slot.Lanes == 4) {
            slot.State = GPU_SLOT_X4;
        }
    }
    std::vector<GraphicsCard> cards;
    for (size_t i = 0; i < kGpuSlotCount; ++i) {
        if (!descriptors[i]) {
            continue;
        }
        GPU_SLOT_RECORD& slot = table.Slots[i];
        // A card behind a narrow slot's bridge is found and left there: it goes to no slot.
        if (const std::optional<GraphicsCard> card = ScanBridgeForDisplay(descriptors[i]->Bridge)) {
            if (slot.State != GPU_SLOT_X1) {
                cards.push_back(*card);
            }
        } else if (slot.State == GPU_SLOT_X4) {
            slot.State = GPU_SLOT_X4_EMPTY;
        }
    }
    // The wide slots share lanes, so a card's bridge does not tell its slot: the cards are dealt out in order.
    table.CardCount = occupied.size();
    for (size_t i = 0; i < std::min(occupied.size(), cards.size()); ++i) {
        occupied[i]->Card = cards[i];
        occupied[i]->State = GPU_SLOT_CARD;
    }
    MarkMisplacedCards(table);
    return table;
}

}  // namespace

GPU_SLOT_TABLE SurveyGraphicsSlots(GPU_SLOT_TABLE layout) {
    const std::optional<PCI_BRIDGE_LOCATION> chipset = GetChipsetBridgeLocation();
    return chipset ? SurveySlots(GetSlotDescriptors(*chipset), layout) : layout;
}

const GPU_SLOT_TABLE& DetectGraphicsSlots() {
    if (!gGpuSlotTable) {
        gGpuSlotTable = SurveyGraphicsSlots({});
    }
    return *gGpuSlotTable;
}
