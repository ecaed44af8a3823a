#include "update/net/zip_archive.h"

#include <zlib.h>

#include "platform/services.h"
#include "platform/text.h"
#include "update/net/http_message.h"

namespace {

struct PACKED ZIP_LOCAL_HEADER {
    UINT32 Signature;
    UINT16 VersionNeeded;
    UINT16 Flags;
    UINT16 Method;
    UINT16 ModificationTime;
    UINT16 ModificationDate;
    UINT32 Crc32;
    UINT32 CompressedSize;
    UINT32 UncompressedSize;
    UINT16 NameLength;
    UINT16 ExtraLength;
};
static_assert(sizeof(ZIP_LOCAL_HEADER) == 30);

// The name comes from the server and is created on the user's drives.
std::optional<std::u16string> PlainFileName(ByteSpan stored) {
    std::string name(stored.begin(), stored.end());
    name.erase(0, name.find_last_of("\\/") + 1);
    const auto is_allowed = [](char c) {
        return c >= ' ' && c <= '~' && std::string_view(":*?\"<>|").find(c) == std::string_view::npos;
    };
    const bool only_dots = name.find_first_not_of(". ") == std::string::npos;
    if (only_dots || name.size() > kMaxMemberNameLength || !std::ranges::all_of(name, is_allowed)) {
        return std::nullopt;
    }
    return Widen(name);
}

// True when the stream ends properly and fills the output exactly.
bool InflateRaw(ByteSpan input, MutableByteSpan output) {
    z_stream stream{.next_in = const_cast<UINT8*>(input.data()),
                    .avail_in = static_cast<uInt>(input.size()),
                    .next_out = output.data(),
                    .avail_out = static_cast<uInt>(output.size())};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    const bool complete = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return complete;
}

}  // namespace

EFI_STATUS UnzipRom(ByteSpan archive, ZipMember& member) {
    ByteReader reader(archive);
    const auto header = reader.Read<ZIP_LOCAL_HEADER>();
    std::optional<std::u16string> name = PlainFileName(reader.Take(header.NameLength));
    reader.Skip(header.ExtraLength);
    const ByteSpan packed = reader.Take(header.CompressedSize);
    if (!reader.ok()) {
        return EFI_CRC_ERROR;
    }
    if (!name || header.UncompressedSize == 0 || header.UncompressedSize > kMaxDownloadSize) {
        return EFI_UNSUPPORTED;
    }
    PoolBuffer data = PoolBuffer::Allocate(header.UncompressedSize);
    if (!data) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (!InflateRaw(packed, data) || Crc32(data) != header.Crc32) {
        return EFI_CRC_ERROR;
    }
    member = {std::move(*name), std::move(data)};
    return EFI_SUCCESS;
}
