// Builds firmware images piece by piece, with only the fields that a search reads.
#pragma once

#include <initializer_list>

#include "platform/bytes.h"
#include "platform/modules/flash_driver.h"
#include "platform/uefi/firmware_volume.h"

namespace fv {

inline Bytes Join(std::initializer_list<Bytes> pieces, size_t alignment = 4) {
    ByteWriter joined;
    for (const Bytes& piece : pieces) {
        joined.Fill(AlignUp(joined.size(), alignment) - joined.size()).Append(piece);
    }
    return joined.Take();
}

inline Bytes Section(UINT8 type, ByteSpan data) {
    return ByteWriter()
        .Write(EFI_COMMON_SECTION_HEADER{static_cast<UINT32>(data.size() + 4), type})
        .Append(data)
        .Take();
}

inline Bytes ExtendedSection(UINT8 type, ByteSpan data) {
    return ByteWriter().Write(EFI_COMMON_SECTION_HEADER{0xFFFFFF, type}).U32(data.size() + 8).Append(data).Take();
}

inline Bytes Compressed(UINT8 method, ByteSpan data) {
    return Section(EFI_SECTION_COMPRESSION, ByteWriter().U32(0).U8(method).Append(data).bytes());
}

inline Bytes Guided(const EFI_GUID& guid, ByteSpan data, UINT16 data_offset = 24) {
    return Section(EFI_SECTION_GUID_DEFINED, ByteWriter().Write(guid).U16(data_offset).U16(0).Append(data).bytes());
}

inline Bytes File(const EFI_GUID& name, UINT8 type, ByteSpan body) {
    const auto size = static_cast<UINT32>(sizeof(EFI_FFS_FILE_HEADER) + body.size());
    return ByteWriter().Write(EFI_FFS_FILE_HEADER{.Name = name, .Type = type, .Size = size}).Append(body).Take();
}

inline Bytes Volume(std::initializer_list<Bytes> files) {
    const Bytes body = Join(files, 8);
    EFI_FIRMWARE_VOLUME_HEADER header{.Signature = EFI_FVH_SIGNATURE, .HeaderLength = sizeof(header)};
    header.FvLength = sizeof(header) + body.size();
    return ByteWriter().Write(header).Append(body).Take();
}

inline Bytes Capsule(ByteSpan image) {
    FW_CAPSULE_HEADER header{.CapsuleGuid = FLASH_CAPSULE_GUID, .RomImageOffset = sizeof(header)};
    header.CapsuleImageSize = sizeof(header) + image.size();
    return ByteWriter().Write(header).Append(image).Take();
}

}  // namespace fv
