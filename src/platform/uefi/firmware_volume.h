#pragma once

#include "platform/uefi/types.h"

// Files in a volume, and sections in a file, start at these alignments; a 24-bit size of all ones means that an
// extended size follows the header.
inline constexpr size_t kFfsFileAlignment = 8;
inline constexpr size_t kFfsSectionAlignment = 4;
inline constexpr UINT32 kFfsExtendedSize = 0xFFFFFF;

inline constexpr UINT8 EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr UINT8 EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr UINT8 EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr UINT8 EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr UINT8 EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr UINT8 EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr UINT8 EFI_FV_FILETYPE_FFS_PAD = 0xF0;

inline constexpr UINT8 EFI_SECTION_COMPRESSION = 0x01;
inline constexpr UINT8 EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr UINT8 EFI_SECTION_PE32 = 0x10;
inline constexpr UINT8 EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr UINT8 EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr UINT8 EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr UINT8 EFI_SECTION_RAW = 0x19;

inline constexpr UINT32 EFI_FVH_SIGNATURE = Signature("_FVH");

// The block map follows.
struct PACKED EFI_FIRMWARE_VOLUME_HEADER {
    UINT8 ZeroVector[16];
    EFI_GUID FileSystemGuid;
    UINT64 FvLength;
    UINT32 Signature;
    UINT32 Attributes;
    UINT16 HeaderLength;
    UINT16 Checksum;
    UINT16 ExtHeaderOffset;
    UINT8 Reserved;
    UINT8 Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct PACKED EFI_FFS_FILE_HEADER {
    EFI_GUID Name;
    UINT16 IntegrityCheck;
    UINT8 Type;
    UINT8 Attributes;
    UINT32 Size : 24;
    UINT32 State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

struct PACKED EFI_COMMON_SECTION_HEADER {
    UINT32 Size : 24;
    UINT32 Type : 8;
};

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("220E73B6-6BDB-4413-8405-B974B108619A");
    using Self = const EFI_FIRMWARE_VOLUME2_PROTOCOL;

    void* GetVolumeAttributes;
    void* SetVolumeAttributes;
    EFI_STATUS(EFIAPI* ReadFile)(Self*, const EFI_GUID* Name, void** Buffer, UINTN* Size, UINT8* FoundType,
                                 UINT32* Attributes, UINT32* Authentication);
    EFI_STATUS(EFIAPI* ReadSection)(Self*, const EFI_GUID* Name, UINT8 SectionType, UINTN Instance, void** Buffer,
                                    UINTN* Size, UINT32* Authentication);
    void* WriteFile;
    EFI_STATUS(EFIAPI* GetNextFile)(Self*, void* Key, UINT8* FileType, EFI_GUID* Name, UINT32* Attributes, UINTN* Size);
    UINT32 KeySize;
    EFI_HANDLE ParentHandle;
    void* GetInfo;
    void* SetInfo;
};

// Only the leading operations: nothing here writes to a volume.
struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("8F644FA9-E850-4DB1-9CE2-0B44698E8DA4");

    void* GetAttributes;
    void* SetAttributes;
    EFI_STATUS(EFIAPI* GetPhysicalAddress)(const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL*, EFI_PHYSICAL_ADDRESS* Address);
};
