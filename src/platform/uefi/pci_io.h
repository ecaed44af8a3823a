#pragma once

#include "platform/uefi/types.h"

// Offsets in the configuration space.
inline constexpr UINT16 kPciIdOffset = 0x00;     // Vendor id, then device id.
inline constexpr UINT16 kPciClassOffset = 0x0A;  // Subclass, then base class.
inline constexpr UINT16 kPciStatusOffset = 0x06;
inline constexpr UINT16 kPciSecondaryBusOffset = 0x19;
inline constexpr UINT16 kPciSubordinateBusOffset = 0x1A;
inline constexpr UINT16 kPciSubsystemIdOffset = 0x2C;
inline constexpr UINT16 kPciCapabilitiesOffset = 0x34;

inline constexpr UINT8 kPciStatusHasCapabilities = 0x10;
inline constexpr UINT8 kPciExpressCapability = 0x10;
inline constexpr UINT16 kPciCapabilityNextOffset = 0x01;     // From the capability.
inline constexpr UINT16 kPciExpressLinkStatusOffset = 0x12;  // From the capability.
inline constexpr UINT8 kPciLinkWidthShift = 4;               // In the link status.
inline constexpr UINT8 kPciLinkWidthMask = 0x3F;

enum EFI_PCI_IO_PROTOCOL_WIDTH : UINT32 { EfiPciIoWidthUint8, EfiPciIoWidthUint16, EfiPciIoWidthUint32 };

struct EFI_PCI_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");
    using Self = EFI_PCI_IO_PROTOCOL;
    using ConfigAccess = EFI_STATUS(EFIAPI*)(Self*, EFI_PCI_IO_PROTOCOL_WIDTH, UINT32 Offset, UINTN Count, void* Data);

    void* PollMem;
    void* PollIo;
    void* Mem[2];
    void* Io[2];
    struct {
        ConfigAccess Read;
        ConfigAccess Write;
    } Pci;
    void* CopyMem;
    void* Map;
    void* Unmap;
    void* AllocateBuffer;
    void* FreeBuffer;
    void* Flush;
    EFI_STATUS(EFIAPI* GetLocation)(Self*, UINTN* Segment, UINTN* Bus, UINTN* Device, UINTN* Function);
    void* Attributes;
    void* GetBarAttributes;
    void* SetBarAttributes;
    UINT64 RomSize;
    void* RomImage;
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 14 * sizeof(void*));
