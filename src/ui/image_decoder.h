#pragma once

#include <memory>

#include "platform/bytes.h"

class SkBitmap;

// Decodes a PNG, BMP or JPEG file into 32-bit pixels. Any volume can supply the file, so a damaged, truncated or
// outsized one gives null.
std::unique_ptr<SkBitmap> DecodeImage(ByteSpan file);
