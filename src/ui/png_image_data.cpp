#include "ui/png_image_data.h"

#include <zlib.h>

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr std::array<UINT8, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kTypeSize = 4;
constexpr UINT32 kLongestChunk = 0x7FFFFFFF;
constexpr UINT32 kHeaderType = 0x49484452;     // "IHDR"
constexpr UINT32 kImageDataType = 0x49444154;  // "IDAT"
constexpr UINT32 kEndType = 0x49454E44;        // "IEND"
constexpr UINT8 kAdam7 = 1;
constexpr UINT8 kLastFilter = 4;

struct PACKED PngHeader {
    UINT32 WidthBigEndian;
    UINT32 HeightBigEndian;
    UINT8 BitDepth;
    UINT8 ColorType;
    UINT8 Compression;
    UINT8 Filter;
    UINT8 Interlace;
};
static_assert(sizeof(PngHeader) == 13);

struct Chunk {
    UINT32 Type;
    ByteSpan Data;
};

// The next chunk whose checksum holds, or nothing.
std::optional<Chunk> ReadChunk(ByteReader& reader) {
    const UINT32 length = reader.U32BigEndian();
    if (length > kLongestChunk) {
        return std::nullopt;
    }
    const ByteSpan typed = reader.Take(kTypeSize + size_t{length});
    const UINT32 checksum = reader.U32BigEndian();
    if (!reader.ok() || crc32(0, typed.data(), static_cast<uInt>(typed.size())) != checksum) {
        return std::nullopt;
    }
    return Chunk{__builtin_bswap32(*Load<UINT32>(typed)), typed.subspan(kTypeSize)};
}

std::optional<PngHeader> ReadHeader(ByteReader& reader) {
    if (!Equal(reader.Take(kPngSignature.size()), kPngSignature)) {
        return std::nullopt;
    }
    const std::optional<Chunk> chunk = ReadChunk(reader);
    if (!chunk || chunk->Type != kHeaderType || chunk->Data.size() != sizeof(PngHeader)) {
        return std::nullopt;
    }
    return Load<PngHeader>(chunk->Data);
}

size_t ChannelsOf(UINT8 color_type) {
    switch (color_type) {
    case 0:  // Grey
    case 3:  // Palette
        return 1;
    case 4:  // Grey and alpha
        return 2;
    case 2:  // RGB
        return 3;
    case 6:  // RGBA
        return 4;
    default:
        return 0;
    }
}

struct Pass {
    UINT64 Rows;
    UINT64 RowSize;  // Without the filter byte.
};

std::vector<Pass> PassesOf(const PngHeader& header) {
    const UINT64 width = __builtin_bswap32(header.WidthBigEndian);
    const UINT64 height = __builtin_bswap32(header.HeightBigEndian);
    const UINT64 bits_per_pixel = ChannelsOf(header.ColorType) * UINT64{header.BitDepth};
    struct Grid {
        UINT64 Left, Top, StepX, StepY;
    };
    static constexpr Grid kWhole[] = {{0, 0, 1, 1}};
    static constexpr Grid kAdam7Passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<Pass> passes;
    for (const Grid& grid : header.Interlace == kAdam7 ? std::span<const Grid>(kAdam7Passes) : kWhole) {
        const UINT64 columns = width > grid.Left ? (width - grid.Left + grid.StepX - 1) / grid.StepX : 0;
        const UINT64 rows = height > grid.Top ? (height - grid.Top + grid.StepY - 1) / grid.StepY : 0;
        // An empty pass has no rows in the data, not even filter bytes.
        if (columns != 0 && rows != 0) {
            passes.push_back({rows, (columns * bits_per_pixel + 7) / 8});
        }
    }
    return passes;
}

// Follows the decompressed bytes through the rows, and checks the filter byte that starts each.
class RowCursor {
public:
    explicit RowCursor(std::vector<Pass> passes) : passes_(std::move(passes)) { StartPass(); }

    bool IsComplete() const { return pass_ == passes_.size(); }

    // False at a row with an unknown filter. Bytes beyond the last row are ignored, as libpng ignores them.
    bool Consume(ByteSpan bytes) {
        while (!bytes.empty() && !IsComplete()) {
            if (to_row_start_ == 0) {
                if (bytes.front() > kLastFilter) {
                    return false;
                }
                to_row_start_ = passes_[pass_].RowSize + 1;
            }
            const size_t step = static_cast<size_t>(std::min<UINT64>(to_row_start_, bytes.size()));
            bytes = bytes.subspan(step);
            to_row_start_ -= step;
            if (to_row_start_ == 0 && --rows_left_ == 0) {
                ++pass_;
                StartPass();
            }
        }
        return true;
    }

private:
    void StartPass() {
        if (!IsComplete()) {
            rows_left_ = passes_[pass_].Rows;
        }
    }

    std::vector<Pass> passes_;
    size_t pass_ = 0;
    UINT64 rows_left_ = 0;
    UINT64 to_row_start_ = 0;
};

class Inflater {
public:
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return ready_; }

    // Z_OK while more is wanted, Z_STREAM_END at the end of the stream, or an error.
    int Feed(ByteSpan input, RowCursor& rows) {
        stream_.next_in = const_cast<UINT8*>(input.data());
        stream_.avail_in = static_cast<uInt>(input.size());
        while (stream_.avail_in != 0) {
            stream_.next_out = output_.data();
            stream_.avail_out = static_cast<uInt>(output_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) {
                return result;
            }
            if (!rows.Consume(ByteSpan(output_).first(output_.size() - stream_.avail_out))) {
                return Z_DATA_ERROR;
            }
            if (result == Z_STREAM_END) {
                return result;
            }
        }
        return Z_OK;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
    std::vector<UINT8> output_ = std::vector<UINT8>(16 * 1024);
};

}  // namespace

bool IsInterlacedPng(ByteSpan file) {
    ByteReader reader(file);
    const std::optional<PngHeader> header = ReadHeader(reader);
    return header && header->Interlace == kAdam7;
}

bool HasWholePngImageData(ByteSpan file) {
    ByteReader reader(file);
    const std::optional<PngHeader> header = ReadHeader(reader);
    if (!header) {
        return false;
    }
    RowCursor rows(PassesOf(*header));
    Inflater inflater;
    bool in_image_data = false;
    while (inflater.ready()) {
        const std::optional<Chunk> chunk = ReadChunk(reader);
        // The image data must come in one run of chunks.
        if (!chunk || chunk->Type == kEndType || (in_image_data && chunk->Type != kImageDataType)) {
            return false;
        }
        if (chunk->Type != kImageDataType) {
            continue;
        }
        in_image_data = true;
        const int result = inflater.Feed(chunk->Data, rows);
        if (result == Z_STREAM_END) {
            return rows.IsComplete();
        }
        if (result != Z_OK) {
            return false;
        }
    }
    return false;
}
