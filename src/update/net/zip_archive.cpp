#include "update/net/zip_archive.h"

#include <zlib.h>

#include "platform/services.h"
#include "platform/status_code.h"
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

// The number of bytes written, however the stream ends: a damaged or short stream shows in the checksum.
size_t InflateRaw(ByteSpan input, MutableByteSpan output) {
    z_stream stream{.next_in = const_cast<UINT8*>(input.data()),
                    .avail_in = static_cast<uInt>(input.size()),
                    .next_out = output.data(),
                    .avail_out = static_cast<uInt>(output.size())};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return 0;
    }
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return stream.total_out;
}

}  // namespace

EFI_STATUS UnzipRom(ByteSpan archive, ZipMember& member) {
    Trace("Unzip ROM \n");
    ByteReader reader(archive);
    const auto header = reader.Read<ZIP_LOCAL_HEADER>();
    const ByteSpan stored_name = reader.Take(header.NameLength);
    reader.Skip(header.ExtraLength);
    const ByteSpan packed = reader.Take(header.CompressedSize);
    if (!reader.ok()) {
        return EFI_CRC_ERROR;
    }
    Trace(" read Zip File C8outFileName = %a\n", LoadString8(stored_name));
    std::optional<std::u16string> name = PlainFileName(stored_name);
    if (!name || header.UncompressedSize > kMaxDownloadSize) {
        return EFI_UNSUPPORTED;
    }
    PoolBuffer data = PoolBuffer::Allocate(header.UncompressedSize);
    if (data.size() != header.UncompressedSize) {
        return EFI_OUT_OF_RESOURCES;
    }
    Trace("puff \n");
    // A header that promises more than the stream holds still gives the bytes that it does hold.
    data.Truncate(InflateRaw(packed, data.span()));
    Trace("puff2 \n");
    if (const UINT32 crc = Crc32(data); crc != header.Crc32) {
        Trace("Check CRC32 error: %x != %x\n", UINT32{header.Crc32}, crc);
        return EFI_CRC_ERROR;
    }
    Trace("Check CRC32 ok!!\n");
    Trace("Unzip ROM2 \n");
    if (data.size() >= 24) {
        Trace("Unzip outputBuffer = %lx, 10h = %lx\n", *Load<UINT64>(data.span()),
              *Load<UINT64>(data.span().subspan(16)));
    }
    Trace("Unzip outputBufferSize = %x, HTTPptr->RomSize = %d\n", UINT32{header.UncompressedSize}, data.size());
    member = {std::move(*name), std::move(data)};
    return EFI_SUCCESS;
}
