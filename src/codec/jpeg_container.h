#pragma once

#include <array>

#include "codec/jpeg.h"

// The decoder's view of a JPEG file. Every span lies inside the file and has been checked for length.

inline constexpr size_t kJpegBlockSide = 8;
inline constexpr size_t kJpegBlockSize = kJpegBlockSide * kJpegBlockSide;
inline constexpr size_t kJpegMaxCodeLength = 16;

// Every marker starts with this byte; the eight restart markers are numbered in the low bits of the second.
inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;
inline constexpr uint8_t kJpegFirstRestart = 0xD0;
inline constexpr uint8_t kJpegRestartNumberMask = 0x07;

struct JpegHuffmanTable {
    std::span<const uint8_t> Counts;   // Codes of each length from 1 to kJpegMaxCodeLength.
    std::span<const uint8_t> Symbols;  // One for each code, in canonical order.
};

struct JpegTables {
    std::span<const uint8_t> Quantization;  // In zigzag order.
    JpegHuffmanTable Dc;
    JpegHuffmanTable Ac;
};

struct JpegContainer {
    JpegSize Size{};
    // Luma blocks of one MCU across and down: 1 x 1 for 4:4:4, 2 x 1 for 4:2:2, 2 x 2 for 4:2:0.
    size_t LumaBlocksWide = 1;
    size_t LumaBlocksHigh = 1;
    // False for any other sampling, whose picture comes out black.
    bool SamplingSupported = true;
    uint16_t RestartInterval = 0;
    JpegTables Luma;
    JpegTables Chroma;
    std::span<const uint8_t> Scan;  // From the entropy-coded data to the end of the file.
};

std::optional<JpegContainer> ParseJpegMarkers(std::span<const uint8_t> file, JpegRules rules);
