#pragma once

#include <string>

#include "platform/pool.h"

inline constexpr size_t kMaxMemberNameLength = 127;

struct ZipMember {
    std::u16string Name;  // A plain file name: the folders that the archive gives are dropped.
    PoolBuffer Data;
};

// Unpacks an archive's first member, which must be deflated; the member is what the stream gives when that matches the
// header's checksum. EFI_CRC_ERROR for data that is damaged, cut short or packed in another way; EFI_UNSUPPORTED for an
// oversized member and for a name that no file can have.
EFI_STATUS UnzipRom(ByteSpan archive, ZipMember& member);
