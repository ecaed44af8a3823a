#include "ui/render/box_blur.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kRadius = 10;
constexpr UINT32 kWindow = 2 * kRadius + 1;
constexpr UINT32 kOpaque = 0xFF000000;

struct ChannelSums {
    UINT32 Red = 0;
    UINT32 Green = 0;
    UINT32 Blue = 0;

    void Add(UINT32 pixel, int times) {
        Red += (pixel >> 16 & 0xFF) * times;
        Green += (pixel >> 8 & 0xFF) * times;
        Blue += (pixel & 0xFF) * times;
    }

    UINT32 Average() const { return kOpaque | Red / kWindow << 16 | Green / kWindow << 8 | Blue / kWindow; }
};

// One row or column: `count` pixels that lie `stride` apart.
void BlurLine(std::span<UINT32> line, int count, size_t stride, std::vector<UINT32>& original) {
    original.resize(count);
    for (int i = 0; i < count; ++i) {
        original[i] = line[i * stride];
    }
    const auto at = [&](int i) { return original[std::clamp(i, 0, count - 1)]; };
    ChannelSums sums;
    for (int i = -kRadius; i <= kRadius; ++i) {
        sums.Add(at(i), 1);
    }
    for (int i = 0; i < count; ++i) {
        line[i * stride] = sums.Average();
        sums.Add(at(i + kRadius + 1), 1);
        sums.Add(at(i - kRadius), -1);
    }
}

}  // namespace

void BoxBlur(std::span<UINT32> pixels, int width, int height) {
    std::vector<UINT32> original;
    for (int y = 0; y < height; ++y) {
        BlurLine(pixels.subspan(static_cast<size_t>(y) * width), width, 1, original);
    }
    for (int x = 0; x < width; ++x) {
        BlurLine(pixels.subspan(x), height, width, original);
    }
}
