#pragma once

#include <optional>
#include <vector>

#include "platform/pool.h"

struct FFS_SECTION {
    UINT8 Type = 0;
    ByteSpan Bytes;  // With its header of 4 or 8 bytes.
    ByteSpan Data;
};

// Looks for files and sections in a firmware image that is only a buffer, and an untrusted one. What it finds may lie
// in memory that it decoded on the way, and is valid for as long as both the image and this object are.
class FirmwareSearch {
public:
    // Limits for one object, so that no image can exhaust the stack, the pool or the user's patience.
    static constexpr unsigned kMaxDepth = 16;
    static constexpr size_t kMaxDecodedBytes = size_t{64} << 20;

    // Searches the volumes at multiples of 4096 bytes, and the volumes nested in them. `file` includes its header.
    EFI_STATUS FindFfsFile(ByteSpan image, const EFI_GUID& name, ByteSpan& file);

    // The first section of a type in the named file of an image or, without a name, in a bare stream of sections.
    EFI_STATUS FindFfsSection(ByteSpan data, const std::optional<EFI_GUID>& name, UINT8 type, FFS_SECTION& section);

private:
    EFI_STATUS FindInVolume(ByteSpan files, const EFI_GUID& name, ByteSpan& file);
    EFI_STATUS FindInSections(ByteSpan sections, UINT8 type, FFS_SECTION& found);
    EFI_STATUS ExtractCompressionSection(const FFS_SECTION& section, ByteSpan& output);
    EFI_STATUS ExtractGuidedSection(const FFS_SECTION& section, ByteSpan& output);
    // Empty when the limit or the pool is exhausted.
    MutableByteSpan AllocateOutput(size_t size);

    std::vector<PoolBuffer> decoded_;
    size_t decoded_bytes_ = 0;
    unsigned depth_ = 0;
};
