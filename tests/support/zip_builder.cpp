#include "tests/support/zip_builder.h"

#include "platform/services.h"

Bytes BuildZip(std::string_view name, ByteSpan content) {
    constexpr UINT16 kVersion = 20;
    constexpr UINT16 kDeflate = 8;
    ByteWriter packed;
    for (ByteSpan rest = content; !rest.empty();) {
        const auto length = static_cast<UINT16>(std::min<size_t>(rest.size(), UINT16_MAX));
        packed.U8(length == rest.size()).U16(length).U16(static_cast<UINT16>(~length)).Append(rest.first(length));
        rest = rest.subspan(length);
    }
    ByteWriter archive;
    archive.U32(Signature("PK\3\4")).U16(kVersion).U16(0).U16(kDeflate).U32(0).U32(Crc32(content));
    archive.U32(static_cast<UINT32>(packed.size())).U32(static_cast<UINT32>(content.size()));
    return archive.U16(static_cast<UINT16>(name.size()))
        .U16(0)
        .Append(ContentBytes(name))
        .Append(packed.bytes())
        .Take();
}
