#pragma once

#include "platform/uefi/pci_io.h"

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");
    using ConfigAccess = EFI_STATUS(EFIAPI*)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH,
                                             UINT64 Address, UINTN Count, void* Data);

    EFI_HANDLE ParentHandle;
    void* PollMem;
    void* PollIo;
    void* Mem[2];
    void* Io[2];
    struct {
        ConfigAccess Read;
        ConfigAccess Write;
    } Pci;
};

constexpr UINT64 EFI_PCI_ADDRESS(UINT8 bus, UINT8 device, UINT8 function, UINT8 offset) {
    return UINT64{bus} << 24 | UINT64{device} << 16 | UINT64{function} << 8 | offset;
}
