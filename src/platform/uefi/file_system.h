#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

inline constexpr UINT64 EFI_FILE_MODE_READ = 0x01;
inline constexpr UINT64 EFI_FILE_MODE_WRITE = 0x02;
inline constexpr UINT64 EFI_FILE_MODE_CREATE = UINT64{1} << 63;

inline constexpr UINT64 EFI_FILE_READ_ONLY = 0x01;
inline constexpr UINT64 EFI_FILE_HIDDEN = 0x02;
inline constexpr UINT64 EFI_FILE_SYSTEM = 0x04;
inline constexpr UINT64 EFI_FILE_DIRECTORY = 0x10;
inline constexpr UINT64 EFI_FILE_ARCHIVE = 0x20;

struct EFI_FILE_PROTOCOL {
    using Self = EFI_FILE_PROTOCOL;

    UINT64 Revision;
    EFI_STATUS(EFIAPI* Open)(Self*, Self** NewHandle, const CHAR16* FileName, UINT64 OpenMode, UINT64 Attributes);
    EFI_STATUS(EFIAPI* Close)(Self*);
    EFI_STATUS(EFIAPI* Delete)(Self*);
    EFI_STATUS(EFIAPI* Read)(Self*, UINTN* Size, void* Buffer);
    EFI_STATUS(EFIAPI* Write)(Self*, UINTN* Size, const void* Buffer);
    EFI_STATUS(EFIAPI* GetPosition)(Self*, UINT64* Position);
    EFI_STATUS(EFIAPI* SetPosition)(Self*, UINT64 Position);
    EFI_STATUS(EFIAPI* GetInfo)(Self*, const EFI_GUID* Type, UINTN* Size, void* Buffer);
    EFI_STATUS(EFIAPI* SetInfo)(Self*, const EFI_GUID* Type, UINTN Size, const void* Buffer);
    EFI_STATUS(EFIAPI* Flush)(Self*);
};

// The null-terminated file name follows.
struct EFI_FILE_INFO {
    static constexpr EFI_GUID kGuid = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");

    UINT64 Size;
    UINT64 FileSize;
    UINT64 PhysicalSize;
    EFI_TIME CreateTime;
    EFI_TIME LastAccessTime;
    EFI_TIME ModificationTime;
    UINT64 Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

// The null-terminated volume label follows.
struct PACKED EFI_FILE_SYSTEM_INFO {
    static constexpr EFI_GUID kGuid = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");

    UINT64 Size;
    BOOLEAN ReadOnly;
    UINT8 Padding[7];
    UINT64 VolumeSize;
    UINT64 FreeSpace;
    UINT32 BlockSize;
};
static_assert(sizeof(EFI_FILE_SYSTEM_INFO) == 36);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");

    UINT64 Revision;
    EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*, EFI_FILE_PROTOCOL** Root);
};

struct EFI_LOAD_FILE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");

    EFI_STATUS(EFIAPI* LoadFile)(EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL* FilePath, BOOLEAN BootPolicy,
                                 UINTN* Size, void* Buffer);
};
