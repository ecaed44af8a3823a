#include "board/modules/board_resources.h"

#include <vector>

#include "platform/firmware_files.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hii.h"

namespace {

constexpr UINT32 kMemoryMapped = 0x00000400;
constexpr UINT32 kErasePolarity = 0x00000800;
constexpr UINT8 kHeaderConstruction = 0x01;
constexpr UINT8 kDataValid = 0x04;
// Marked for update, deleted, header invalid: the volume's driver would not offer such a file.
constexpr UINT8 kNotValid = 0x08 | 0x10 | 0x20;
// Compressed, GUID-defined and disposable sections: the raw section that the volume's driver finds may lie in one.
constexpr UINT8 kLastEncapsulation = 0x03;
constexpr size_t kExtendedHeaderSizeOffset = 16;

struct CopiedResource {
    EFI_GUID File;
    PoolBuffer Section;
};

std::vector<CopiedResource> gCopies;

const StateReset kReset([] { gCopies.clear(); });

std::optional<ByteSpan> FindRawSection(ByteSpan sections) {
    while (const auto header = Load<EFI_COMMON_SECTION_HEADER>(sections)) {
        if (header->Size == kFfsExtendedSize || header->Size < sizeof(*header) || header->Size > sections.size()) {
            return std::nullopt;
        }
        if (header->Type <= kLastEncapsulation) {
            return std::nullopt;
        }
        if (header->Type == EFI_SECTION_RAW) {
            return sections.subspan(sizeof(*header), header->Size - sizeof(*header));
        }
        sections = Tail(sections, AlignUp(header->Size, kFfsSectionAlignment));
    }
    return std::nullopt;
}

std::optional<size_t> FirstFileOffset(ByteSpan volume, const EFI_FIRMWARE_VOLUME_HEADER& header) {
    if (header.ExtHeaderOffset == 0) {
        return header.HeaderLength;
    }
    const std::optional<UINT32> size = Load<UINT32>(volume, header.ExtHeaderOffset + kExtendedHeaderSizeOffset);
    if (!size || !Fits(volume.size(), header.ExtHeaderOffset, *size)) {
        return std::nullopt;
    }
    return header.ExtHeaderOffset + *size;
}

// The volume that a handle's block protocol maps into memory.
ByteSpan MappedVolume(EFI_HANDLE handle) {
    const auto* blocks = handle ? HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(handle) : nullptr;
    EFI_PHYSICAL_ADDRESS base = 0;
    if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &base)) || base == 0) {
        return {};
    }
    const auto* header = reinterpret_cast<const EFI_FIRMWARE_VOLUME_HEADER*>(base);
    if (header->Signature != EFI_FVH_SIGNATURE || (header->Attributes & kMemoryMapped) == 0 ||
        header->FvLength < sizeof(*header)) {
        return {};
    }
    return {reinterpret_cast<const UINT8*>(base), static_cast<size_t>(header->FvLength)};
}

ByteSpan OwnVolume() {
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
    return MappedVolume(image ? image->DeviceHandle : nullptr);
}

}  // namespace

std::optional<ByteSpan> FindRawSectionInVolume(ByteSpan volume, const EFI_GUID& file) {
    const auto header = Load<EFI_FIRMWARE_VOLUME_HEADER>(volume);
    if (!header || header->Signature != EFI_FVH_SIGNATURE || header->FvLength != volume.size()) {
        return std::nullopt;
    }
    const bool erased_bits_are_set = (header->Attributes & kErasePolarity) != 0;
    std::optional<size_t> offset = FirstFileOffset(volume, *header);
    if (!offset) {
        return std::nullopt;
    }
    for (*offset = AlignUp(*offset, kFfsFileAlignment); Fits(volume.size(), *offset, sizeof(EFI_FFS_FILE_HEADER));
         *offset = AlignUp(*offset, kFfsFileAlignment)) {
        const auto file_header = *Load<EFI_FFS_FILE_HEADER>(volume, *offset);
        const UINT8 state = erased_bits_are_set ? static_cast<UINT8>(~file_header.State) : file_header.State;
        if ((state & kHeaderConstruction) == 0) {
            return std::nullopt;  // The free space at the volume's end.
        }
        const UINT32 size = file_header.Size;
        if (size == kFfsExtendedSize || size < sizeof(file_header) || !Fits(volume.size(), *offset, size)) {
            return std::nullopt;
        }
        if (file_header.Name == file && (state & kDataValid) != 0 && (state & kNotValid) == 0) {
            return FindRawSection(volume.subspan(*offset + sizeof(file_header), size - sizeof(file_header)));
        }
        *offset += size;
    }
    return std::nullopt;
}

ByteSpan BoardResource(const EFI_GUID& file) {
    if (const std::optional<ByteSpan> in_place = FindRawSectionInVolume(OwnVolume(), file)) {
        return *in_place;
    }
    for (const CopiedResource& copy : gCopies) {
        if (copy.File == file) {
            return copy.Section.span();
        }
    }
    PoolBuffer section = ReadFirmwareFileSection(file);
    if (!section) {
        return {};
    }
    return gCopies.emplace_back(CopiedResource{file, std::move(section)}).Section.span();
}

const UINT8* BoardPackageList(const EFI_GUID& file) {
    const ByteSpan list = BoardResource(file);
    const auto header = Load<EFI_HII_PACKAGE_LIST_HEADER>(list);
    return header && header->PackageLength >= sizeof(*header) && header->PackageLength <= list.size() ? list.data()
                                                                                                      : nullptr;
}
