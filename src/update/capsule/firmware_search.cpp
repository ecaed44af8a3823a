#include "update/capsule/firmware_search.h"

#include "platform/scope.h"
#include "platform/services.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/firmware_volume.h"
#include "update/capsule/lzma.h"

namespace {

constexpr size_t kVolumeScanStep = 4096;
constexpr UINT8 kErasedState = 0xFF;

enum COMPRESSION_TYPE : UINT8 { EFI_NOT_COMPRESSED, EFI_STANDARD_COMPRESSION };

struct PACKED COMPRESSION_FIELDS {
    UINT32 UncompressedLength;
    COMPRESSION_TYPE CompressionType;  // Any other value means LZMA.
};

struct PACKED GUID_DEFINED_FIELDS {
    EFI_GUID SectionDefinitionGuid;
    UINT16 DataOffset;
    UINT16 Attributes;
};

// The section at the start of `stream`, when all of it is there. Erased flash reads as one that is far too long.
std::optional<FFS_SECTION> ReadSection(ByteSpan stream) {
    ByteReader reader(stream);
    const auto header = reader.Read<EFI_COMMON_SECTION_HEADER>();
    const size_t size = header.Size == kFfsExtendedSize ? reader.U32() : header.Size;
    if (!reader.ok() || size < reader.position() || size > stream.size()) {
        return std::nullopt;
    }
    return FFS_SECTION{static_cast<UINT8>(header.Type), stream.first(size),
                       stream.first(size).subspan(reader.position())};
}

}  // namespace

EFI_STATUS FirmwareSearch::FindFfsFile(ByteSpan image, const EFI_GUID& name, ByteSpan& file) {
    const ScopedValue nested(depth_, depth_ + 1);
    while (const auto header = Load<EFI_FIRMWARE_VOLUME_HEADER>(image)) {
        const bool is_volume = header->Signature == EFI_FVH_SIGNATURE && header->HeaderLength >= sizeof(*header) &&
                               header->HeaderLength <= header->FvLength && header->FvLength <= image.size();
        if (is_volume &&
            !EFI_ERROR(FindInVolume(image.first(header->FvLength).subspan(header->HeaderLength), name, file))) {
            return EFI_SUCCESS;
        }
        image = Tail(image, is_volume ? header->FvLength : kVolumeScanStep);
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS FirmwareSearch::FindInVolume(ByteSpan files, const EFI_GUID& name, ByteSpan& file) {
    while (const auto header = Load<EFI_FFS_FILE_HEADER>(files)) {
        const size_t size = header->Size;
        if (header->State == kErasedState || size < sizeof(*header) || size > files.size()) {
            break;
        }
        if (header->Name == name) {
            file = files.first(size);
            return EFI_SUCCESS;
        }
        FFS_SECTION volume;
        if (header->Type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE &&
            !EFI_ERROR(FindInSections(files.first(size).subspan(sizeof(*header)), EFI_SECTION_FIRMWARE_VOLUME_IMAGE,
                                      volume)) &&
            !EFI_ERROR(FindFfsFile(volume.Data, name, file))) {
            return EFI_SUCCESS;
        }
        files = Tail(files, AlignUp(size, kFfsFileAlignment));
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS FirmwareSearch::FindFfsSection(ByteSpan data, const std::optional<EFI_GUID>& name, UINT8 type,
                                          FFS_SECTION& section) {
    if (!name) {
        return FindInSections(data, type, section);
    }
    ByteSpan file;
    if (const EFI_STATUS status = FindFfsFile(data, *name, file); EFI_ERROR(status)) {
        return status;
    }
    const UINT8 file_type = Load<EFI_FFS_FILE_HEADER>(file)->Type;
    if (file_type == EFI_FV_FILETYPE_RAW || file_type == EFI_FV_FILETYPE_FFS_PAD) {
        return EFI_NOT_FOUND;
    }
    return FindInSections(file.subspan(sizeof(EFI_FFS_FILE_HEADER)), type, section);
}

// Every kind of nesting passes through here.
EFI_STATUS FirmwareSearch::FindInSections(ByteSpan sections, UINT8 type, FFS_SECTION& found) {
    const ScopedValue nested(depth_, depth_ + 1);
    if (depth_ > kMaxDepth) {
        return EFI_NOT_FOUND;
    }
    while (const std::optional<FFS_SECTION> section = ReadSection(sections)) {
        if (section->Type == type) {
            found = *section;
            return EFI_SUCCESS;
        }
        ByteSpan inner;
        if (section->Type == EFI_SECTION_GUID_DEFINED && !EFI_ERROR(ExtractGuidedSection(*section, inner))) {
            return FindInSections(inner, type, found);
        }
        if (section->Type == EFI_SECTION_COMPRESSION && !EFI_ERROR(ExtractCompressionSection(*section, inner)) &&
            !EFI_ERROR(FindInSections(inner, type, found))) {
            return EFI_SUCCESS;
        }
        sections = Tail(sections, AlignUp(section->Bytes.size(), kFfsSectionAlignment));
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS FirmwareSearch::ExtractCompressionSection(const FFS_SECTION& section, ByteSpan& output) {
    auto* decompressor = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
    if (!decompressor) {
        return EFI_NOT_FOUND;
    }
    const auto fields = Load<COMPRESSION_FIELDS>(section.Data);
    if (!fields) {
        return EFI_INVALID_PARAMETER;
    }
    const ByteSpan input = section.Data.subspan(sizeof(*fields));
    if (fields->CompressionType == EFI_NOT_COMPRESSED) {
        output = input;
        return EFI_SUCCESS;
    }
    if (fields->CompressionType != EFI_STANDARD_COMPRESSION) {
        const MutableByteSpan buffer = AllocateOutput(LzmaDecodedSize(input).value_or(0));
        output = buffer;
        return !buffer.empty() && DecodeLzma(input, buffer) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    }

    UINT32 output_size = 0;
    UINT32 scratch_size = 0;
    const EFI_STATUS status =
        decompressor->GetInfo(decompressor, input.data(), input.size(), &output_size, &scratch_size);
    if (EFI_ERROR(status)) {
        return status;
    }
    const MutableByteSpan buffer = AllocateOutput(output_size);
    const PoolBuffer scratch = PoolBuffer::Allocate(scratch_size);
    if (buffer.empty() || scratch.size() != scratch_size) {
        return EFI_OUT_OF_RESOURCES;
    }
    output = buffer;
    return decompressor->Decompress(decompressor, input.data(), input.size(), buffer.data(), output_size,
                                    scratch.data(), scratch_size);
}

EFI_STATUS FirmwareSearch::ExtractGuidedSection(const FFS_SECTION& section, ByteSpan& output) {
    // The extractor is not told the section's size, and believes its header.
    const auto fields = Load<GUID_DEFINED_FIELDS>(section.Data);
    if (!fields || fields->DataOffset > section.Bytes.size() || decoded_bytes_ >= kMaxDecodedBytes) {
        return EFI_INVALID_PARAMETER;
    }
    const auto* extractor = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(fields->SectionDefinitionGuid);
    if (!extractor) {
        return EFI_NOT_FOUND;
    }
    void* data = nullptr;
    UINTN size = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = extractor->ExtractSection(extractor, section.Bytes.data(), &data, &size, &authentication);
    if (!EFI_ERROR(status)) {
        decoded_bytes_ += size;
        output = decoded_.emplace_back(PoolBuffer::Adopt(data, size)).span();
    }
    return status;
}

MutableByteSpan FirmwareSearch::AllocateOutput(size_t size) {
    if (size == 0 || !Fits(kMaxDecodedBytes, decoded_bytes_, size)) {
        return {};
    }
    decoded_bytes_ += size;
    return decoded_.emplace_back(PoolBuffer::Allocate(size)).span();
}
