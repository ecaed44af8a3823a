#include "tests/support/jpeg_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Every symbol is its own code, eight bits long; only 0xFF, which is no symbol, is left out.
constexpr size_t kSymbolCount = 255;
constexpr int kCodeLength = 8;
constexpr std::array<UINT8, 2> kQuantizers = {2, 3};  // Luma, chroma.

void AddSegment(ByteWriter& file, UINT8 marker, ByteSpan payload) {
    file.U8(0xFF).U8(marker).U16BigEndian(static_cast<UINT16>(payload.size() + 2)).Append(payload);
}

void AddTables(ByteWriter& file, UINT8 marker, const std::vector<Bytes>& tables, size_t segments) {
    const size_t per_segment = tables.size() / segments;
    for (size_t first = 0; first < tables.size(); first += per_segment) {
        ByteWriter payload;
        for (size_t i = first; i < first + per_segment; ++i) {
            payload.Append(tables[i]);
        }
        AddSegment(file, marker, payload.bytes());
    }
}

Bytes HuffmanTable(UINT8 id) {
    ByteWriter table;
    table.U8(id).Fill(kCodeLength - 1).U8(kSymbolCount).Fill(16 - kCodeLength);
    for (size_t symbol = 0; symbol < kSymbolCount; ++symbol) {
        table.U8(static_cast<UINT8>(symbol));
    }
    return table.Take();
}

class ScanWriter {
public:
    ScanWriter(const JpegRecipe& recipe, ByteWriter& file) : recipe_(recipe), file_(file) {}

    void Write() {
        const size_t side = recipe_.subsampled ? 16 : 8;
        size_t count = 0;
        for (size_t top = 0; top < recipe_.height; top += side) {
            for (size_t left = 0; left < recipe_.width; left += side, ++count) {
                if (recipe_.restart_interval != 0 && count != 0 && count % recipe_.restart_interval == 0) {
                    Pad();
                    file_.U8(0xFF).U8(static_cast<UINT8>(0xD0 + (count / recipe_.restart_interval - 1) % 8));
                    predictors_ = {};
                }
                for (size_t block = 0; block < side * side / 64; ++block) {
                    WriteBlock(0, left + block % 2 * 8, top + block / 2 * 8, 1);
                }
                WriteBlock(1, left, top, side / 8);
                WriteBlock(2, left, top, side / 8);
            }
        }
        Pad();
    }

private:
    double Sample(size_t component, size_t x, size_t y) const {
        const UINT32 rgb =
            recipe_.pixel(std::min<size_t>(x, recipe_.width - 1), std::min<size_t>(y, recipe_.height - 1));
        const double red = rgb >> 16, green = rgb >> 8 & 0xFF, blue = rgb & 0xFF;
        const double luma = 0.299 * red + 0.587 * green + 0.114 * blue;
        return std::array{luma - 128, (blue - luma) / 1.772, (red - luma) / 1.402}[component];
    }

    int Coefficient(size_t component, size_t left, size_t top, size_t step, int u, int v) const {
        const auto basis = [](size_t position, int frequency) {
            return std::cos(static_cast<double>(2 * position + 1) * frequency * std::numbers::pi / 16) *
                   (frequency == 0 ? std::sqrt(0.125) : 0.5);
        };
        double sum = 0;
        for (size_t i = 0; i < 64; ++i) {
            sum += Sample(component, left + i % 8 * step, top + i / 8 * step) * basis(i % 8, u) * basis(i / 8, v);
        }
        return static_cast<int>(std::lround(sum / kQuantizers[component != 0]));
    }

    void WriteBlock(size_t component, size_t left, size_t top, size_t step) {
        const int dc = Coefficient(component, left, top, step, 0, 0);
        WriteValue(0, dc - std::exchange(predictors_[component], dc));
        int zeros = 0;
        for (int diagonal = 1; diagonal < 15; ++diagonal) {
            for (int i = std::max(0, diagonal - 7); i <= std::min(7, diagonal); ++i) {
                const int u = diagonal % 2 == 0 ? i : diagonal - i;
                const int value = Coefficient(component, left, top, step, u, diagonal - u);
                if (value == 0) {
                    ++zeros;
                    continue;
                }
                for (; zeros > 15; zeros -= 16) {
                    WriteValue(15, 0);
                }
                WriteValue(std::exchange(zeros, 0), value);
            }
        }
        if (zeros != 0) {
            WriteValue(0, 0);
        }
    }

    void WriteValue(int zeros, int value) {
        const auto size = static_cast<int>(std::bit_width(static_cast<unsigned>(std::abs(value))));
        WriteBits(zeros << 4 | size, kCodeLength);
        WriteBits(value < 0 ? value - 1 : value, size);
    }

    void WriteBits(int bits, int count) {
        while (count-- > 0) {
            byte_ = static_cast<UINT8>(byte_ << 1 | (bits >> count & 1));
            if (++used_ % 8 == 0) {
                file_.U8(byte_).Fill(byte_ == 0xFF ? 1 : 0);
            }
        }
    }

    void Pad() { WriteBits(-1, (8 - used_ % 8) % 8); }

    const JpegRecipe& recipe_;
    ByteWriter& file_;
    std::array<int, 3> predictors_{};
    UINT8 byte_ = 0;
    int used_ = 0;
};

}  // namespace

Bytes EncodeJpeg(const JpegRecipe& recipe) {
    ByteWriter file;
    file.U8(0xFF).U8(0xD8);
    if (recipe.jfif) {
        AddSegment(file, 0xE0, ByteWriter().String8("JFIF").U8(1).U8(1).Fill(7).bytes());
    }
    // A comment that looks like markers.
    AddSegment(file, 0xFE, Bytes{0xFF, 0xD9, 0xFF, 0xDD});
    AddTables(file, 0xDB,
              {ByteWriter().U8(0).Fill(64, kQuantizers[0]).Take(), ByteWriter().U8(1).Fill(64, kQuantizers[1]).Take()},
              recipe.quantization_segments);

    ByteWriter frame;
    frame.U8(8).U16BigEndian(recipe.height).U16BigEndian(recipe.width).U8(3);
    frame.U8(1).U8(recipe.subsampled ? 0x22 : 0x11).U8(0).Append(Bytes{2, 0x11, 1, 3, 0x11, 1});
    AddSegment(file, 0xC0, frame.bytes());

    AddTables(file, 0xC4, {HuffmanTable(0x00), HuffmanTable(0x10), HuffmanTable(0x01), HuffmanTable(0x11)},
              recipe.huffman_segments);
    if (recipe.restart_interval != 0) {
        AddSegment(file, 0xDD, ByteWriter().U16BigEndian(recipe.restart_interval).bytes());
    }
    AddSegment(file, 0xDA, Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    ScanWriter(recipe, file).Write();
    return file.U8(0xFF).U8(0xD9).Take();
}
