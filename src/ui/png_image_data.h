#pragma once

#include <optional>
#include <span>

#include "platform/bytes.h"

// Whether the PNG's rows are stored one pass after another (Adam7) rather than top to bottom.
bool IsInterlacedPng(ByteSpan file);

// Whether every row that the header promises is in the file: the image data chunks follow each other whole, with
// their checksums, and decompress, up to the end of their stream, into rows that each start with a known filter.
// libpng stops half-way through any other file.
bool HasWholePngImageData(ByteSpan file);

// The board's pictures are all 8-bit RGB or RGBA, top to bottom, with no chunk that changes their colours.
struct PLAIN_PNG {
    UINT32 Width;
    UINT32 Height;
    bool HasAlpha;
};

// Such a file's size and kind, from its header alone; nothing for every other kind of PNG.
std::optional<PLAIN_PNG> ReadPlainPngHeader(ByteSpan file);

// Its pixels, premultiplied, as 0xAARRGGBB words from the top row down, the same as the graphics library's decoder
// gives. False for a file with any flaw or with any chunk that might change the pixels: that file is left to the
// library, so that a flawed file comes out as it always did.
bool DecodePlainPng(ByteSpan file, const PLAIN_PNG& png, std::span<UINT32> pixels);
