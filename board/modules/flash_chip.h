#pragma once

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/disk.h"

// The board's flash chip: a raw disk in a PCI slot of its own, holding a firmware volume from its first byte on.
class FlashChip {
public:
    static constexpr UINT8 kPciDevice = 0x1D;

    static std::optional<FlashChip> Find();

    UINT64 size() const { return (blocks_->Media->LastBlock + 1) * blocks_->Media->BlockSize; }

    // Offsets and sizes are multiples of the disk's block size.
    EFI_STATUS Read(UINT64 offset, MutableByteSpan buffer) const;
    EFI_STATUS Write(UINT64 offset, ByteSpan data) const;

    // Empty when the chip holds no valid volume.
    PoolBuffer ReadVolume() const;

private:
    explicit FlashChip(EFI_BLOCK_IO_PROTOCOL* blocks) : blocks_(blocks) {}

    EFI_BLOCK_IO_PROTOCOL* blocks_;
};

// The length that the firmware volume at the start of `bytes` claims, when its header is intact.
std::optional<UINT64> ValidVolumeLength(ByteSpan bytes);

// Checks a volume with a valid header against the CRC-32 in that header.
bool IsVolumeIntact(ByteSpan volume);

// What the board's straps say, whatever firmware runs on it. The launcher installs it.
struct BOARD_IDENTITY_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("E41C7B06-2D98-4A53-B6F1-5A80C3D79E24");

    const CHAR8* Model;
};
