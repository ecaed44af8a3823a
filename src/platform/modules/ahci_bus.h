#pragma once

#include "platform/uefi/device_path.h"

struct AHCI_BUS_PROTOCOL;

struct AHCI_DEVICE {
    static constexpr UINT8 kUsable = 4;
    static constexpr UINT32 kAta = 0;
    static constexpr UINT32 kAtapi = 1;

    UINT8 PortNumber;
    UINT8 State;
    UINT32 Type;
    AHCI_BUS_PROTOCOL* Bus;
    const EFI_DEVICE_PATH_PROTOCOL* DevicePath;
    AHCI_DEVICE* Next;
};

struct PACKED ATA_COMMAND_BLOCK {
    void* Buffer;
    UINT32 ByteCount;
    UINT8 Reserved12[11];
    UINT8 Command;
    UINT8 Reserved24[25];
};
static_assert(offsetof(ATA_COMMAND_BLOCK, Command) == 23 && sizeof(ATA_COMMAND_BLOCK) == 49);

enum ATA_DIRECTION : UINT8 { ATA_READ, ATA_WRITE };

// One for each AHCI controller.
struct AHCI_BUS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

    AHCI_DEVICE* FirstDevice;
    EFI_STATUS(EFIAPI* ExecutePioDataCommand)(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block, ATA_DIRECTION direction);
    EFI_STATUS(EFIAPI* ExecuteNonDataCommand)(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block);
};

// Marks the handles of NVMe controllers; it has no interface.
struct NVME_CONTROLLER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("AFA4CF3F-AF71-4C30-A4FB-2910E771F9B0");
};
