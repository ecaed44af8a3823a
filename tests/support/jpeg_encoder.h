#pragma once

#include <functional>

#include "platform/bytes.h"

// A plain floating-point JPEG encoder that shares nothing with the decoder, and can write every layout it must read.
struct JpegRecipe {
    UINT16 width = 16;
    UINT16 height = 16;
    std::function<UINT32(size_t x, size_t y)> pixel = [](size_t, size_t) { return 0x808080; };  // 0xRRGGBB
    bool subsampled = false;                                                                    // 4:2:0
    UINT16 restart_interval = 0;
    size_t quantization_segments = 2;
    size_t huffman_segments = 4;
    bool jfif = true;
};

Bytes EncodeJpeg(const JpegRecipe& recipe);
