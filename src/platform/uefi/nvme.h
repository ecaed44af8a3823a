#pragma once

#include "platform/uefi/types.h"

inline constexpr UINT8 NVME_ADMIN_IDENTIFY = 0x06;
inline constexpr UINT8 NVME_ADMIN_FORMAT_NVM = 0x80;
inline constexpr UINT8 NVME_FORMAT_SES_SHIFT = 9;  // The secure-erase setting in Format NVM's CDW10.
inline constexpr UINT8 NVME_ADMIN_QUEUE = 0;
inline constexpr UINT8 CDW10_VALID = 0x04;

enum NVME_IDENTIFY_SUBJECT : UINT32 { NVME_IDENTIFY_NAMESPACE, NVME_IDENTIFY_CONTROLLER };

struct EFI_NVM_EXPRESS_COMMAND {
    UINT32 Opcode;
    UINT8 Flags;
    UINT32 Nsid;
    UINT32 Cdw2;
    UINT32 Cdw3;
    UINT32 Cdw10;
    UINT32 Cdw11To15[5];
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
    UINT32 Dw[4];
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
    UINT64 CommandTimeout;
    void* TransferBuffer;
    UINT32 TransferLength;
    void* MetadataBuffer;
    UINT32 MetadataLength;
    UINT8 QueueType;
    EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
    EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("52C78312-8EDC-4233-98F2-1A1AA5E388A5");
    static constexpr UINT32 kBeforeFirstNamespace = 0xFFFFFFFF;
    using Self = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

    void* Mode;
    EFI_STATUS(EFIAPI* PassThru)(Self*, UINT32 NamespaceId, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET*, EFI_EVENT);
    EFI_STATUS(EFIAPI* GetNextNamespace)(Self*, UINT32* NamespaceId);
};

struct NVME_CONTROLLER_DATA {
    static constexpr UINT16 kFormatNvm = 1 << 1;          // In Oacs.
    static constexpr UINT8 kCryptographicErase = 1 << 2;  // In Fna.

    UINT8 Bytes0[24];
    CHAR8 ModelNumber[40];
    UINT8 Bytes64[192];
    UINT16 Oacs;
    UINT8 Bytes258[266];
    UINT8 Fna;
    UINT8 Bytes525[3571];
};
static_assert(offsetof(NVME_CONTROLLER_DATA, Fna) == 524 && sizeof(NVME_CONTROLLER_DATA) == 4096);

struct NVME_NAMESPACE_DATA {
    struct LbaFormat {
        UINT16 MetadataSize;
        UINT8 Lbads;  // The data size as a power of two.
        UINT8 Performance;
    };

    UINT64 Size;
    UINT64 Capacity;
    UINT8 Bytes16[9];
    UINT8 Nlbaf;  // The number of the last format.
    UINT8 Flbas;  // The low four bits: the format in use.
    UINT8 Bytes27[101];
    LbaFormat Formats[16];
    UINT8 Bytes192[3904];
};
static_assert(offsetof(NVME_NAMESPACE_DATA, Formats) == 128 && sizeof(NVME_NAMESPACE_DATA) == 4096);
