#include "ui/png_image_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/state_reset.h"

namespace {

constexpr std::array<UINT8, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kTypeSize = 4;
constexpr UINT32 kLongestChunk = 0x7FFFFFFF;
constexpr UINT32 kHeaderType = 0x49484452;     // "IHDR"
constexpr UINT32 kImageDataType = 0x49444154;  // "IDAT"
constexpr UINT32 kEndType = 0x49454E44;        // "IEND"
constexpr UINT8 kAdam7 = 1;
constexpr UINT8 kLastFilter = 4;
constexpr UINT8 kColorTypeRgb = 2;
constexpr UINT8 kColorTypeRgba = 6;

// Ancillary chunks that leave the pixels alone: the background, pixel size, texts and time.
constexpr UINT32 kHarmlessTypes[] = {0x624B4744, 0x70485973, 0x74455874, 0x7A545874, 0x69545874, 0x74494D45};

enum PngFilter : UINT8 { kFilterNone, kFilterSub, kFilterUp, kFilterAverage, kFilterPaeth };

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

bool IsHarmless(UINT32 type) {
    return std::ranges::find(kHarmlessTypes, type) != std::end(kHarmlessTypes);
}

// One stream for every picture: its state and its 32 KiB window are taken once, not at each of the pictures of a page.
class SharedInflater {
public:
    z_stream* Start() {
        if (!ready_) {
            ready_ = inflateInit(&stream_) == Z_OK;
        } else if (inflateReset(&stream_) != Z_OK) {
            return nullptr;
        }
        return ready_ ? &stream_ : nullptr;
    }

    void Release() {
        if (std::exchange(ready_, false)) {
            inflateEnd(&stream_);
        }
        stream_ = {};
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

SharedInflater gSharedInflater;

const StateReset kReset([] { gSharedInflater.Release(); });

// The decompressed bytes of the image data chunks, a row at a time. Anything that the library might read otherwise
// than plainly is a failure: another chunk among them, data beyond the rows or a stream that ends short of them.
class ImageDataReader {
public:
    explicit ImageDataReader(ByteReader& chunks) : chunks_(chunks), stream_(gSharedInflater.Start()) {}

    bool Read(std::span<UINT8> bytes) {
        if (!stream_) {
            return false;
        }
        stream_->next_out = bytes.data();
        stream_->avail_out = static_cast<uInt>(bytes.size());
        while (stream_->avail_out != 0) {
            if (!Inflate()) {
                return false;
            }
            if (ended_) {
                return stream_->avail_out == 0;
            }
        }
        return true;
    }

    // After the last row: the stream ends there, and only harmless chunks follow it up to the end chunk.
    bool Finish() {
        UINT8 spare = 0;
        while (stream_ && !ended_) {
            stream_->next_out = &spare;
            stream_->avail_out = 1;
            if (!Inflate() || stream_->avail_out == 0) {
                return false;
            }
        }
        if (!stream_ || stream_->avail_in != 0) {
            return false;
        }
        for (;;) {
            const std::optional<Chunk> chunk = ReadChunk(chunks_);
            if (!chunk || (chunk->Type != kEndType && !IsHarmless(chunk->Type))) {
                return false;
            }
            if (chunk->Type == kEndType) {
                return true;
            }
        }
    }

private:
    // One step of the stream, with the next data chunk when the last one is used up.
    bool Inflate() {
        if (ended_) {
            return false;
        }
        while (stream_->avail_in == 0) {
            const std::optional<Chunk> chunk = ReadChunk(chunks_);
            if (!chunk || (chunk->Type != kImageDataType && (in_image_data_ || !IsHarmless(chunk->Type)))) {
                return false;
            }
            if (chunk->Type == kImageDataType) {
                in_image_data_ = true;
                stream_->next_in = const_cast<UINT8*>(chunk->Data.data());
                stream_->avail_in = static_cast<uInt>(chunk->Data.size());
            }
        }
        const int result = inflate(stream_, Z_NO_FLUSH);
        ended_ = result == Z_STREAM_END;
        return result == Z_OK || ended_;
    }

    ByteReader& chunks_;
    z_stream* const stream_;
    bool in_image_data_ = false;
    bool ended_ = false;
};

// Runs `step(channel)` for each channel of a pixel, unrolled: the pixel loops below carry one value a channel in
// registers from pixel to pixel.
template <size_t kPixelSize, typename Step>
void ForEachChannel(Step step) {
    [&]<size_t... kChannel>(std::index_sequence<kChannel...>) {
        (step(kChannel), ...);
    }(std::make_index_sequence<kPixelSize>{});
}

// Adds the row above, eight bytes at a time without a carry from one byte into the next.
void AddAbove(UINT8* __restrict row, const UINT8* __restrict above, size_t size) {
    constexpr UINT64 kLow7 = 0x7F7F7F7F7F7F7F7F;
    size_t i = 0;
    for (; i + sizeof(UINT64) <= size; i += sizeof(UINT64)) {
        UINT64 a = 0;
        UINT64 b = 0;
        std::memcpy(&a, row + i, sizeof(a));
        std::memcpy(&b, above + i, sizeof(b));
        const UINT64 sum = ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & ~kLow7);
        std::memcpy(row + i, &sum, sizeof(sum));
    }
    for (; i < size; ++i) {
        row[i] = static_cast<UINT8>(row[i] + above[i]);
    }
}

// In place; `above` is the previous row, zeros for the first one, and `size` a whole number of pixels. Pictures are
// wide and each byte counts.
template <size_t kPixelSize>
bool Unfilter(UINT8 filter, UINT8* __restrict row, const UINT8* __restrict above, size_t size) {
    switch (filter) {
    case kFilterNone:
        return true;
    case kFilterSub: {
        std::array<UINT8, kPixelSize> left{};
        for (size_t i = 0; i < size; i += kPixelSize) {
            ForEachChannel<kPixelSize>(
                [&](size_t c) { left[c] = row[i + c] = static_cast<UINT8>(row[i + c] + left[c]); });
        }
        return true;
    }
    case kFilterUp:
        AddAbove(row, above, size);
        return true;
    case kFilterAverage: {
        std::array<UINT8, kPixelSize> left{};
        for (size_t i = 0; i < size; i += kPixelSize) {
            ForEachChannel<kPixelSize>([&](size_t c) {
                left[c] = row[i + c] = static_cast<UINT8>(row[i + c] + (left[c] + above[i + c]) / 2);
            });
        }
        return true;
    }
    case kFilterPaeth: {
        // Predicts from the byte to the left, the one above and the one above to the left, whichever is nearest to
        // left + above - corner; with nothing to the left, that is the byte above.
        std::array<int, kPixelSize> left{};
        std::array<int, kPixelSize> corner{};
        for (size_t i = 0; i < size; i += kPixelSize) {
            ForEachChannel<kPixelSize>([&](size_t c) {
                const int up = above[i + c];
                const int to_left = up - corner[c];
                const int to_up = left[c] - corner[c];
                int nearest = std::abs(to_left);
                int prediction = left[c];
                if (const int distance = std::abs(to_up); distance < nearest) {
                    nearest = distance;
                    prediction = up;
                }
                if (std::abs(to_left + to_up) < nearest) {
                    prediction = corner[c];
                }
                left[c] = row[i + c] = static_cast<UINT8>(row[i + c] + prediction);
                corner[c] = up;
            });
        }
        return true;
    }
    default:
        return false;
    }
}

// The graphics library's rounding, which its own decoder uses.
UINT32 Premultiply(UINT32 channel, UINT32 alpha) {
    return (channel * alpha + 127) / 255;
}

void ConvertRgba(const UINT8* samples, UINT32* pixels, size_t count) {
    for (size_t x = 0; x < count; ++x, samples += 4) {
        const UINT32 alpha = samples[3];
        if (alpha == 0xFF) {
            pixels[x] = 0xFF000000u | UINT32{samples[0]} << 16 | UINT32{samples[1]} << 8 | samples[2];
        } else if (alpha == 0) {
            pixels[x] = 0;
        } else {
            pixels[x] = alpha << 24 | Premultiply(samples[0], alpha) << 16 | Premultiply(samples[1], alpha) << 8 |
                        Premultiply(samples[2], alpha);
        }
    }
}

void ConvertRgb(const UINT8* samples, UINT32* pixels, size_t count) {
    for (size_t x = 0; x < count; ++x, samples += 3) {
        pixels[x] = 0xFF000000u | UINT32{samples[0]} << 16 | UINT32{samples[1]} << 8 | samples[2];
    }
}

}  // namespace

std::optional<PLAIN_PNG> ReadPlainPngHeader(ByteSpan file) {
    ByteReader reader(file);
    const std::optional<PngHeader> header = ReadHeader(reader);
    if (!header || header->BitDepth != 8 ||
        (header->ColorType != kColorTypeRgb && header->ColorType != kColorTypeRgba) || header->Compression != 0 ||
        header->Filter != 0 || header->Interlace != 0) {
        return std::nullopt;
    }
    return PLAIN_PNG{__builtin_bswap32(header->WidthBigEndian), __builtin_bswap32(header->HeightBigEndian),
                     header->ColorType == kColorTypeRgba};
}

bool DecodePlainPng(ByteSpan file, const PLAIN_PNG& png, std::span<UINT32> pixels) {
    const size_t pixel_size = png.HasAlpha ? 4 : 3;
    const size_t row_size = size_t{png.Width} * pixel_size;
    if (png.Width == 0 || png.Height == 0 || pixels.size() != size_t{png.Width} * png.Height) {
        return false;
    }
    ByteReader chunks(file);
    if (!ReadHeader(chunks)) {
        return false;
    }
    ImageDataReader data(chunks);
    // This row and the one above it, each after its filter byte.
    std::vector<UINT8> rows(2 * (row_size + 1));
    UINT8* row = rows.data();
    UINT8* above = rows.data() + row_size + 1;
    for (size_t y = 0; y < png.Height; ++y) {
        if (!data.Read({row, row_size + 1})) {
            return false;
        }
        UINT8* samples = row + 1;
        UINT32* out = pixels.data() + y * png.Width;
        if (png.HasAlpha) {
            if (!Unfilter<4>(row[0], samples, above + 1, row_size)) {
                return false;
            }
            ConvertRgba(samples, out, png.Width);
        } else {
            if (!Unfilter<3>(row[0], samples, above + 1, row_size)) {
                return false;
            }
            ConvertRgb(samples, out, png.Width);
        }
        std::swap(row, above);
    }
    return data.Finish();
}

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
