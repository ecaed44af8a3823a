#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kSha256AlgorithmGuid = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");
inline constexpr UINTN kSha256DigestSize = 32;

struct DIGEST_SERVICE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");

    // The digest of the `count` elements taken one after another.
    EFI_STATUS(EFIAPI* Hash)(DIGEST_SERVICE_PROTOCOL* self, const EFI_GUID* algorithm, UINTN count,
                             const UINT8* const* elements, const UINTN* sizes, UINT8* digest);
};
