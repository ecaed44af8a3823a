#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Baseline JPEG with three components, sampled 4:4:4, 4:2:2 or 4:2:0; other samplings give a black picture. Every
// byte of the file is treated as hostile.

enum class JpegRules {
    kBaseline,
    kStrictJfif,  // Also requires a JFIF header and refuses restart intervals.
};

struct JpegSize {
    uint32_t Width;
    uint32_t Height;

    size_t PixelCount() const { return size_t{Width} * Height; }
};

// The picture's size, or nothing when DecodeJpegImage would refuse the file. The pixel count is below 0x40000000.
std::optional<JpegSize> ReadJpegSize(std::span<const uint8_t> file, JpegRules rules);

// Decodes into Width x Height pixels of 0x00RRGGBB, top row first. False when the file is refused or `pixels` is too
// small. What lies behind a damaged or truncated scan comes out black.
bool DecodeJpegImage(std::span<const uint8_t> file, JpegRules rules, std::span<uint32_t> pixels);
