#pragma once

#include "platform/uefi/types.h"

struct EFI_BLOCK_IO_MEDIA {
    UINT32 MediaId;
    BOOLEAN RemovableMedia;
    BOOLEAN MediaPresent;
    BOOLEAN LogicalPartition;
    BOOLEAN ReadOnly;
    BOOLEAN WriteCaching;
    UINT32 BlockSize;
    UINT32 IoAlign;
    EFI_LBA LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

struct EFI_BLOCK_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("964E5B21-6459-11D2-8E39-00A0C969723B");
    using Self = EFI_BLOCK_IO_PROTOCOL;

    UINT64 Revision;
    EFI_BLOCK_IO_MEDIA* Media;
    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN ExtendedVerification);
    EFI_STATUS(EFIAPI* ReadBlocks)(Self*, UINT32 MediaId, EFI_LBA, UINTN Size, void* Buffer);
    EFI_STATUS(EFIAPI* WriteBlocks)(Self*, UINT32 MediaId, EFI_LBA, UINTN Size, const void* Buffer);
    EFI_STATUS(EFIAPI* FlushBlocks)(Self*);
};

struct EFI_DISK_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");
    using Self = EFI_DISK_IO_PROTOCOL;

    UINT64 Revision;
    EFI_STATUS(EFIAPI* ReadDisk)(Self*, UINT32 MediaId, UINT64 Offset, UINTN Size, void* Buffer);
    EFI_STATUS(EFIAPI* WriteDisk)(Self*, UINT32 MediaId, UINT64 Offset, UINTN Size, const void* Buffer);
};

inline constexpr EFI_GUID kDiskInfoIdeInterface = Guid("5E948FE3-26D3-42B5-AF17-610287188DEC");
inline constexpr EFI_GUID kDiskInfoAhciInterface = Guid("9E498932-4ABC-45AF-A34D-0247787BE7C6");
inline constexpr EFI_GUID kDiskInfoNvmeInterface = Guid("3AB14680-5D3F-4A4D-BCDC-CC380018C7F7");

struct EFI_DISK_INFO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("D432A67F-14DC-484B-B3BB-3F0291849327");
    using Self = EFI_DISK_INFO_PROTOCOL;

    EFI_GUID Interface;
    EFI_STATUS(EFIAPI* Inquiry)(Self*, void* Data, UINT32* Size);
    EFI_STATUS(EFIAPI* Identify)(Self*, void* Data, UINT32* Size);
    EFI_STATUS(EFIAPI* SenseData)(Self*, void* Data, UINT32* Size, UINT8* Count);
    EFI_STATUS(EFIAPI* WhichIde)(Self*, UINT32* Channel, UINT32* Device);
};
