#include "codec/jpeg.h"

#include <algorithm>

#include "codec/jpeg_container.h"

namespace {

using Block = std::array<int16_t, kJpegBlockSize>;

constexpr int kFractionBits = 14;
constexpr int kLumaLevelShift = 128;

// The natural position of each coefficient in zigzag order.
constexpr std::array<uint8_t, kJpegBlockSize> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// An 8-point inverse DCT in place. The products are 64 bits wide so that hostile coefficients cannot overflow them.
void JpegIdct8(int16_t* values, size_t stride) {
    // cos(pi/4), then 1 / (2 cos(k pi/16)) for each k, all in fixed point.
    constexpr int64_t kCos4 = 11585;
    constexpr int64_t kSec1 = 8352, kSec2 = 8867, kSec3 = 9852, kSec5 = 14745, kSec6 = 21407, kSec7 = 41990;
    const auto scale = [](int64_t value, int64_t factor) { return value * factor >> kFractionBits; };

    std::array<int64_t, kJpegBlockSide> x{};
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = values[i * stride];
    }

    const int64_t dc = scale(x[0], kCos4);
    const int64_t middle = scale(x[4], kCos4);
    const int64_t even_mix = scale(x[6] + x[2], kCos4);
    const int64_t even_outer = scale(x[2] + even_mix, kSec2);
    const int64_t even_inner = scale(x[2] - even_mix, kSec6);
    const std::array even = {dc + middle + even_outer, dc - middle + even_inner, dc - middle - even_inner,
                             dc + middle - even_outer};

    const int64_t odd_sum = scale(x[1] + x[3] + x[5] + x[7], kCos4);
    const int64_t odd_mix = scale(x[3] + x[5], kCos4);
    const int64_t odd_outer = scale(x[1] + x[3] + odd_sum, kSec2);
    const int64_t odd_inner = scale(x[1] + x[3] - odd_sum, kSec6);
    const std::array odd = {scale(x[1] + odd_mix + odd_outer, kSec1), scale(x[1] - odd_mix + odd_inner, kSec3),
                            scale(x[1] - odd_mix - odd_inner, kSec5), scale(x[1] + odd_mix - odd_outer, kSec7)};

    for (size_t i = 0; i < even.size(); ++i) {
        values[i * stride] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
        values[(kJpegBlockSide - 1 - i) * stride] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
    }
}

// Red is a little stronger than in JFIF (1.428 for 1.402).
uint32_t JpegYCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
    constexpr int32_t kRedFromCr = 23400, kGreenFromCb = 5638, kGreenFromCr = 11700, kBlueFromCb = 28190;
    const auto channel = [y](int32_t offset) {
        return static_cast<uint32_t>(std::clamp(y + (offset >> kFractionBits), 0, 255));
    };
    return channel(kRedFromCr * cr) << 16 | channel(-kGreenFromCb * cb - kGreenFromCr * cr) << 8 |
           channel((kGreenFromCb * cb >> 3) + kBlueFromCb * cb);
}

// The entropy-coded bits. A read past the data, or a code that no table has, marks the scan as damaged for good.
class ScanReader {
public:
    struct Coefficient {
        uint8_t Symbol = 0;  // Zeros to skip in the high nibble, bits of the value in the low one.
        int32_t Value = 0;
    };

    explicit ScanReader(std::span<const uint8_t> scan) : rest_(scan) {}

    bool IsDamaged() const { return damaged_; }

    Coefficient ReadCoefficient(const JpegHuffmanTable& table) {
        const uint8_t symbol = ReadJpegHuffmanSymbol(table);
        const int bit_count = symbol & 0x0F;
        int32_t value = 0;
        for (int i = 0; i < bit_count; ++i) {
            value = value << 1 | ReadJpegBit();
        }
        if (bit_count > 0 && value >> (bit_count - 1) == 0) {
            value -= (1 << bit_count) - 1;
        }
        return {symbol, value};
    }

    bool SkipRestartMarker() {
        if (rest_.size() < 2 || rest_[0] != kJpegMarkerPrefix ||
            (rest_[1] & ~kJpegRestartNumberMask) != kJpegFirstRestart) {
            return false;
        }
        rest_ = rest_.subspan(2);
        bits_left_ = 0;
        return true;
    }

private:
    // Canonical codes of one length are consecutive, so a range test per length finds the symbol.
    uint8_t ReadJpegHuffmanSymbol(const JpegHuffmanTable& table) {
        size_t code = 0;
        size_t first_code = 0;
        size_t first_symbol = 0;
        for (const uint8_t count : table.Counts) {
            code = code << 1 | static_cast<size_t>(ReadJpegBit());
            if (code >= first_code && code - first_code < count) {
                return table.Symbols[first_symbol + code - first_code];
            }
            first_symbol += count;
            first_code = (first_code + count) << 1;
        }
        damaged_ = true;
        return 0;
    }

    int ReadJpegBit() {
        if (bits_left_ == 0) {
            byte_ = TakeByte();
            // 0xFF 0x00 stands for 0xFF; any other marker is stepped over.
            if (byte_ == kJpegMarkerPrefix && TakeByte() != 0) {
                byte_ = TakeByte();
            }
            bits_left_ = 8;
        }
        return byte_ >> --bits_left_ & 1;
    }

    uint8_t TakeByte() {
        if (rest_.empty()) {
            damaged_ = true;
            return 0;
        }
        const uint8_t byte = rest_.front();
        rest_ = rest_.subspan(1);
        return byte;
    }

    std::span<const uint8_t> rest_;
    uint8_t byte_ = 0;
    int bits_left_ = 0;
    bool damaged_ = false;
};

class ScanDecoder {
public:
    ScanDecoder(const JpegContainer& jpeg, std::span<uint32_t> pixels)
        : jpeg_(jpeg),
          pixels_(pixels),
          reader_(jpeg.Scan),
          mcu_width_(jpeg.LumaBlocksWide * kJpegBlockSide),
          mcu_height_(jpeg.LumaBlocksHigh * kJpegBlockSide) {}

    void DecodeJpegMcus() {
        size_t mcu_count = 0;
        for (size_t top = 0; top < jpeg_.Size.Height; top += mcu_height_) {
            for (size_t left = 0; left < jpeg_.Size.Width; left += mcu_width_) {
                DecodeJpegMcu();
                if (reader_.IsDamaged()) {
                    return;
                }
                StoreMcu(left, top);
                ++mcu_count;
                if (jpeg_.RestartInterval != 0 && mcu_count % jpeg_.RestartInterval == 0 &&
                    reader_.SkipRestartMarker()) {
                    predictors_ = {};
                }
            }
        }
    }

private:
    void DecodeJpegMcu() {
        for (size_t i = 0; i < jpeg_.LumaBlocksWide * jpeg_.LumaBlocksHigh; ++i) {
            luma_[i] = DecodeJpegBlock(jpeg_.Luma, predictors_.Y);
        }
        cb_ = DecodeJpegBlock(jpeg_.Chroma, predictors_.Cb);
        cr_ = DecodeJpegBlock(jpeg_.Chroma, predictors_.Cr);
    }

    Block DecodeJpegBlock(const JpegTables& tables, int16_t& predictor) {
        constexpr uint8_t kEndOfBlock = 0;
        Block block{};
        predictor = static_cast<int16_t>(predictor + reader_.ReadCoefficient(tables.Dc).Value);
        block[0] = static_cast<int16_t>(predictor * tables.Quantization[0]);
        for (size_t k = 1; k < kJpegBlockSize; ++k) {
            const auto [symbol, value] = reader_.ReadCoefficient(tables.Ac);
            k += symbol >> 4;
            if (symbol == kEndOfBlock || k >= kJpegBlockSize) {
                break;
            }
            block[kZigzag[k]] = static_cast<int16_t>(value * tables.Quantization[k]);
        }
        for (size_t row = 0; row < kJpegBlockSide; ++row) {
            JpegIdct8(&block[row * kJpegBlockSide], 1);
        }
        for (size_t column = 0; column < kJpegBlockSide; ++column) {
            JpegIdct8(&block[column], kJpegBlockSide);
        }
        return block;
    }

    void StoreMcu(size_t left, size_t top) {
        const size_t wide = jpeg_.LumaBlocksWide;
        const size_t high = jpeg_.LumaBlocksHigh;
        const size_t width = std::min(mcu_width_, jpeg_.Size.Width - left);
        const size_t height = std::min(mcu_height_, jpeg_.Size.Height - top);
        for (size_t y = 0; y < height; ++y) {
            const std::span<uint32_t> row = pixels_.subspan((top + y) * jpeg_.Size.Width + left, width);
            for (size_t x = 0; x < width; ++x) {
                const Block& block = luma_[y / kJpegBlockSide * wide + x / kJpegBlockSide];
                const int32_t luma = block[y % kJpegBlockSide * kJpegBlockSide + x % kJpegBlockSide];
                // Each chroma sample is repeated over the luma pixels it covers.
                const size_t chroma = y / high * kJpegBlockSide + x / wide;
                row[x] = JpegYCbCrToRgb(luma + kLumaLevelShift, cb_[chroma], cr_[chroma]);
            }
        }
    }

    const JpegContainer& jpeg_;
    std::span<uint32_t> pixels_;
    ScanReader reader_;
    size_t mcu_width_;
    size_t mcu_height_;
    struct {
        int16_t Y, Cb, Cr;
    } predictors_{};
    std::array<Block, 4> luma_{};
    Block cb_{};
    Block cr_{};
};

}  // namespace

std::optional<JpegSize> ReadJpegSize(std::span<const uint8_t> file, JpegRules rules) {
    const std::optional<JpegContainer> jpeg = ParseJpegMarkers(file, rules);
    return jpeg ? std::optional(jpeg->Size) : std::nullopt;
}

bool DecodeJpegImage(std::span<const uint8_t> file, JpegRules rules, std::span<uint32_t> pixels) {
    const std::optional<JpegContainer> jpeg = ParseJpegMarkers(file, rules);
    if (!jpeg || pixels.size() < jpeg->Size.PixelCount()) {
        return false;
    }
    std::fill_n(pixels.begin(), jpeg->Size.PixelCount(), 0);
    if (jpeg->SamplingSupported) {
        ScanDecoder(*jpeg, pixels).DecodeJpegMcus();
    }
    return true;
}
