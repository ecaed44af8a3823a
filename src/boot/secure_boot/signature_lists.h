#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

inline constexpr EFI_GUID kCertX509Guid = Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
inline constexpr EFI_GUID kCertRsa2048Guid = Guid("3C5766E8-269C-4E34-AA14-ED776E85B3B6");

// The signatures follow, each an owner GUID and its data.
struct PACKED EFI_SIGNATURE_LIST {
    EFI_GUID SignatureType;
    UINT32 SignatureListSize;
    UINT32 SignatureHeaderSize;
    UINT32 SignatureSize;
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28);

// An accepted list of a key database.
struct SignatureList {
    EFI_GUID Type;
    size_t Offset;
    size_t Size;
    ByteSpan FirstSignatureData;
};

// The lists of a key database, without a last one that is cut short. Nothing when a list is malformed or of an unknown
// type, or when there is none.
std::optional<std::vector<SignatureList>> ValidateSignatureLists(ByteSpan database);
