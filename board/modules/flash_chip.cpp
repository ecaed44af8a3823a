#include "board/modules/flash_chip.h"

#include <numeric>

#include "platform/device_path.h"
#include "platform/services.h"
#include "platform/uefi/firmware_volume.h"

std::optional<FlashChip> FlashChip::Find() {
    for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        const DevicePath path = DevicePath::OfHandle(handle).value_or(DevicePath());
        const auto slot = path.Find<PCI_DEVICE_PATH>();
        if (slot && slot->Device == kPciDevice && path.Nodes().back().As<PCI_DEVICE_PATH>()) {
            return FlashChip(HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle));
        }
    }
    return std::nullopt;
}

EFI_STATUS FlashChip::Read(UINT64 offset, MutableByteSpan buffer) const {
    const EFI_BLOCK_IO_MEDIA& media = *blocks_->Media;
    return blocks_->ReadBlocks(blocks_, media.MediaId, offset / media.BlockSize, buffer.size(), buffer.data());
}

EFI_STATUS FlashChip::Write(UINT64 offset, ByteSpan data) const {
    const EFI_BLOCK_IO_MEDIA& media = *blocks_->Media;
    const EFI_STATUS status =
        blocks_->WriteBlocks(blocks_, media.MediaId, offset / media.BlockSize, data.size(), data.data());
    return EFI_ERROR(status) ? status : blocks_->FlushBlocks(blocks_);
}

PoolBuffer FlashChip::ReadVolume() const {
    Bytes first_block(blocks_->Media->BlockSize);
    const std::optional<UINT64> length =
        EFI_ERROR(Read(0, first_block)) ? std::nullopt : ValidVolumeLength(first_block);
    if (!length || *length > size()) {
        return {};
    }
    PoolBuffer volume = PoolBuffer::Allocate(*length);
    return volume && !EFI_ERROR(Read(0, volume.span())) && IsVolumeIntact(volume.span()) ? std::move(volume)
                                                                                         : PoolBuffer();
}

std::optional<UINT64> ValidVolumeLength(ByteSpan bytes) {
    const auto header = Load<EFI_FIRMWARE_VOLUME_HEADER>(bytes);
    if (!header || header->Signature != EFI_FVH_SIGNATURE || header->HeaderLength < sizeof(*header) ||
        header->HeaderLength > bytes.size()) {
        return std::nullopt;
    }
    const std::vector<UINT16> words = LoadArray<UINT16>(bytes.first(header->HeaderLength));
    return std::accumulate(words.begin(), words.end(), UINT16{0}) == 0 ? std::optional(header->FvLength) : std::nullopt;
}

bool IsVolumeIntact(ByteSpan volume) {
    const auto header = Load<EFI_FIRMWARE_VOLUME_HEADER>(volume);
    return header && Load<UINT32>(header->ZeroVector) == Crc32(Tail(volume, header->HeaderLength));
}
