#include "codec/jpeg_container.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using Segment = std::span<const uint8_t>;

constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kQuantizationTables = 0xDB;
constexpr uint8_t kRestartInterval = 0xDD;
constexpr uint8_t kApplication0 = 0xE0;
constexpr uint8_t kComment = 0xFE;

constexpr size_t kMarkerSize = 2;
constexpr size_t kLengthSize = 2;
constexpr uint8_t kComponentCount = 3;
constexpr size_t kQuantizationTableCount = 2;
constexpr size_t kHuffmanTableCount = 4;
constexpr size_t kHuffmanHeaderSize = 1 + kJpegMaxCodeLength;
constexpr size_t kMaxHuffmanSymbols = 256;
constexpr uint64_t kPaddedPixelLimit = 0x40000000;
constexpr std::array<uint8_t, 5> kJfifSignature = {'J', 'F', 'I', 'F', 0};

enum TableId : uint8_t { kLumaId = 0x00, kChromaId = 0x01, kAcLumaId = 0x10, kAcChromaId = 0x11 };
// Horizontal factor in the high nibble, vertical in the low one.
enum Sampling : uint8_t { kOneByOne = 0x11, kTwoByOne = 0x21, kTwoByTwo = 0x22 };

struct FrameHeader {
    uint8_t Precision;
    std::array<uint8_t, 2> Height;
    std::array<uint8_t, 2> Width;
    uint8_t ComponentCount;
    struct {
        uint8_t Id;
        uint8_t Sampling;
        uint8_t QuantizationTable;
    } Components[kComponentCount];
};
static_assert(sizeof(FrameHeader) == 15);

// The payloads of the segments that matter, as the marker walk finds them.
struct Segments {
    Segment Frame;
    std::vector<Segment> Quantization;
    std::vector<Segment> Huffman;
    std::optional<uint16_t> RestartInterval;
    bool HasJfifHeader = false;
    Segment Scan;
};

uint16_t BigEndian16(Segment bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// False when the segment makes the picture unusable. The toolkit's decoder passes over a segment that it does not
// know (a picture without a baseline frame still fails for want of one); the boot path's refuses every segment that
// is no application data, comment or restart.
bool NoteSegment(uint8_t marker, Segment payload, JpegRules rules, Segments& segments) {
    switch (marker) {
    case kEndOfImage:
        return false;
    case kBaselineFrame:
        segments.Frame = payload;
        return true;
    case kQuantizationTables:
        segments.Quantization.push_back(payload);
        return segments.Quantization.size() <= kQuantizationTableCount;
    case kHuffmanTables:
        segments.Huffman.push_back(payload);
        return segments.Huffman.size() <= kHuffmanTableCount;
    case kRestartInterval:
        if (payload.size() < sizeof(uint16_t)) {
            return false;
        }
        segments.RestartInterval = BigEndian16(payload);
        return true;
    case kApplication0:
        segments.HasJfifHeader |= payload.size() >= kJfifSignature.size() &&
                                  std::equal(kJfifSignature.begin(), kJfifSignature.end(), payload.begin());
        return true;
    default:
        if (rules == JpegRules::kStrictJfif) {
            return true;
        }
        return (marker > kApplication0 && marker <= kComment) ||
               (marker & ~kJpegRestartNumberMask) == kJpegFirstRestart;
    }
}

std::optional<Segments> WalkMarkers(Segment rest, JpegRules rules) {
    if (rest.size() < kMarkerSize || rest[1] != kStartOfImage) {
        return std::nullopt;
    }
    Segments segments;
    while (rest.size() >= kMarkerSize + kLengthSize && rest[0] == kJpegMarkerPrefix) {
        const uint8_t marker = rest[1];
        rest = rest.subspan(kMarkerSize);
        if (marker == kStartOfImage) {
            continue;
        }
        const size_t length = BigEndian16(rest);
        if (length < kLengthSize || length > rest.size()) {
            break;
        }
        const Segment payload = rest.subspan(kLengthSize, length - kLengthSize);
        rest = rest.subspan(length);
        if (marker == kStartOfScan && !payload.empty() && payload[0] == kComponentCount) {
            segments.Scan = rest;
            return segments;
        }
        if (!NoteSegment(marker, payload, rules, segments)) {
            break;
        }
    }
    return std::nullopt;
}

bool ReadFrame(Segment payload, JpegContainer& jpeg) {
    FrameHeader frame{};
    if (payload.size() < sizeof(frame)) {
        return false;
    }
    std::copy_n(payload.begin(), sizeof(frame), reinterpret_cast<uint8_t*>(&frame));
    const auto& [luma, blue, red] = frame.Components;
    if (frame.ComponentCount != kComponentCount) {
        return false;
    }
    jpeg.SamplingSupported = blue.Sampling == kOneByOne && red.Sampling == kOneByOne &&
                             (luma.Sampling == kOneByOne || luma.Sampling == kTwoByOne || luma.Sampling == kTwoByTwo);
    if (jpeg.SamplingSupported) {
        jpeg.LumaBlocksWide = luma.Sampling >> 4;
        jpeg.LumaBlocksHigh = luma.Sampling & 0x0F;
    }
    jpeg.Size = {BigEndian16(frame.Width), BigEndian16(frame.Height)};

    const auto padded = [](uint64_t length) { return (length + 15) / 16 * 16; };
    return jpeg.Size.PixelCount() != 0 && padded(jpeg.Size.Width) * padded(jpeg.Size.Height) < kPaddedPixelLimit;
}

// The two readers take one table off the front of `segment` and file it under its id; unknown ids are ignored.
bool ReadQuantizationTable(Segment& segment, JpegContainer& jpeg) {
    if (segment.size() < 1 + kJpegBlockSize) {
        return false;
    }
    const uint8_t id = segment[0];
    if (id == kLumaId || id == kChromaId) {
        (id == kLumaId ? jpeg.Luma : jpeg.Chroma).Quantization = segment.subspan(1, kJpegBlockSize);
    }
    segment = segment.subspan(1 + kJpegBlockSize);
    return true;
}

bool ReadHuffmanTable(Segment& segment, JpegContainer& jpeg) {
    if (segment.size() < kHuffmanHeaderSize) {
        return false;
    }
    const Segment counts = segment.subspan(1, kJpegMaxCodeLength);
    const size_t symbol_count = std::accumulate(counts.begin(), counts.end(), size_t{0});
    if (symbol_count > kMaxHuffmanSymbols || symbol_count > segment.size() - kHuffmanHeaderSize) {
        return false;
    }
    const JpegHuffmanTable table{counts, segment.subspan(kHuffmanHeaderSize, symbol_count)};
    switch (segment[0]) {
    case kLumaId:
        jpeg.Luma.Dc = table;
        break;
    case kChromaId:
        jpeg.Chroma.Dc = table;
        break;
    case kAcLumaId:
        jpeg.Luma.Ac = table;
        break;
    case kAcChromaId:
        jpeg.Chroma.Ac = table;
        break;
    default:
        break;
    }
    segment = segment.subspan(kHuffmanHeaderSize + symbol_count);
    return true;
}

// The tables of a kind come either all in one segment or each in its own.
bool ReadTables(std::span<Segment> segments, size_t count, bool (*read)(Segment&, JpegContainer&),
                JpegContainer& jpeg) {
    if (segments.size() != 1 && segments.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!read(segments[i % segments.size()], jpeg)) {
            return false;
        }
    }
    return true;
}

bool IsComplete(const JpegTables& tables) {
    return !tables.Quantization.empty() && !tables.Dc.Counts.empty() && !tables.Ac.Counts.empty();
}

}  // namespace

std::optional<JpegContainer> ParseJpegMarkers(std::span<const uint8_t> file, JpegRules rules) {
    std::optional<Segments> segments = WalkMarkers(file, rules);
    if (!segments || (rules == JpegRules::kStrictJfif && (!segments->HasJfifHeader || segments->RestartInterval))) {
        return std::nullopt;
    }
    JpegContainer jpeg;
    jpeg.RestartInterval = segments->RestartInterval.value_or(0);
    jpeg.Scan = segments->Scan;
    if (!ReadFrame(segments->Frame, jpeg) ||
        !ReadTables(segments->Quantization, kQuantizationTableCount, ReadQuantizationTable, jpeg) ||
        !ReadTables(segments->Huffman, kHuffmanTableCount, ReadHuffmanTable, jpeg) || !IsComplete(jpeg.Luma) ||
        !IsComplete(jpeg.Chroma)) {
        return std::nullopt;
    }
    return jpeg;
}
