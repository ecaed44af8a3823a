#pragma once

#include "platform/bytes.h"

// Whether the PNG's rows are stored one pass after another (Adam7) rather than top to bottom.
bool IsInterlacedPng(ByteSpan file);

// Whether every row that the header promises is in the file: the image data chunks follow each other whole, with
// their checksums, and decompress, up to the end of their stream, into rows that each start with a known filter.
// libpng stops half-way through any other file.
bool HasWholePngImageData(ByteSpan file);
