#include "tests/support/uefi/firmware_volume.h"

#include "platform/pool.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
constexpr UINT32 kErasedSize = 0xFFFFFF;

std::vector<FakeFirmwareVolume::Section> ParseSections(ByteSpan content) {
    std::vector<FakeFirmwareVolume::Section> sections;
    while (const auto header = Load<EFI_COMMON_SECTION_HEADER>(content)) {
        sections.push_back(
            {static_cast<UINT8>(header->Type), ToBytes(Tail(content.first(header->Size), sizeof(*header)))});
        content = Tail(content, AlignUp(header->Size, kSectionAlignment));
    }
    return sections;
}

// Into the caller's buffer when there is one, else into a new one. A caller's buffer that is too small is filled
// and the rest cut off, with a warning, as a firmware volume does.
EFI_STATUS Deliver(ByteSpan data, void** buffer, UINTN* size) {
    if (!*buffer) {
        *buffer = AllocateZeroPool(data.size());
        *size = data.size();
    } else if (*size < data.size()) {
        __builtin_memcpy(*buffer, data.data(), *size);
        return EFI_WARN_BUFFER_TOO_SMALL;
    }
    return *buffer ? CopyOut(data.data(), data.size(), size, *buffer) : EFI_OUT_OF_RESOURCES;
}

}  // namespace

FakeFirmwareVolume::FakeFirmwareVolume() : EFI_FIRMWARE_VOLUME2_PROTOCOL{} {
    BIND_METHOD(EFI_FIRMWARE_VOLUME2_PROTOCOL, ReadFile);
    BIND_METHOD(EFI_FIRMWARE_VOLUME2_PROTOCOL, GetNextFile);
    KeySize = sizeof(size_t);
    BIND_METHOD(EFI_FIRMWARE_VOLUME2_PROTOCOL, ReadSection);
}

FakeFirmwareVolume::Files FakeFirmwareVolume::Parse(ByteSpan image) {
    Files files;
    ByteSpan rest = Tail(image, AlignUp(Load<EFI_FIRMWARE_VOLUME_HEADER>(image)->HeaderLength, kFileAlignment));
    for (auto header = Load<EFI_FFS_FILE_HEADER>(rest); header && header->Size != kErasedSize;
         header = Load<EFI_FFS_FILE_HEADER>(rest)) {
        const ByteSpan content = Tail(rest.first(header->Size), sizeof(*header));
        if (header->Type == EFI_FV_FILETYPE_RAW) {
            files[header->Name] = {{EFI_SECTION_RAW, ToBytes(content)}};
        } else if (header->Type != EFI_FV_FILETYPE_FFS_PAD) {
            files[header->Name] = ParseSections(content);
        }
        rest = Tail(rest, AlignUp(header->Size, kFileAlignment));
    }
    return files;
}

EFI_STATUS FakeFirmwareVolume::ReadFile(const EFI_GUID* name, void** buffer, UINTN* size, UINT8* type,
                                        UINT32* attributes, UINT32* authentication) {
    if (!files.contains(*name)) {
        return EFI_NOT_FOUND;
    }
    ByteWriter content;
    for (const Section& section : files.at(*name)) {
        const auto length = static_cast<UINT32>(sizeof(EFI_COMMON_SECTION_HEADER) + section.data.size());
        content.Fill(AlignUp(content.size(), kSectionAlignment) - content.size());
        content.Write(EFI_COMMON_SECTION_HEADER{length, section.type}).Append(section.data);
    }
    *type = EFI_FV_FILETYPE_FREEFORM;
    *attributes = 0;
    *authentication = 0;
    if (!buffer) {
        *size = content.size();
        return EFI_SUCCESS;
    }
    return Deliver(content.bytes(), buffer, size);
}

EFI_STATUS FakeFirmwareVolume::ReadSection(const EFI_GUID* name, UINT8 type, UINTN instance, void** buffer, UINTN* size,
                                           UINT32* authentication) {
    if (files.contains(*name)) {
        for (const Section& section : files.at(*name)) {
            if (section.type == type && instance-- == 0) {
                *authentication = 0;
                return Deliver(section.data, buffer, size);
            }
        }
    }
    return EFI_NOT_FOUND;
}

// The key counts the files that were named so far.
EFI_STATUS FakeFirmwareVolume::GetNextFile(void* key, UINT8* type, EFI_GUID* name, UINT32* attributes, UINTN* size) {
    size_t& position = *static_cast<size_t*>(key);
    if (position >= files.size()) {
        return EFI_NOT_FOUND;
    }
    *name = std::next(files.begin(), position++)->first;
    *type = EFI_FV_FILETYPE_FREEFORM;
    *attributes = 0;
    *size = 0;
    return EFI_SUCCESS;
}
