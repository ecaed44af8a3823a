#pragma once

#include <optional>

#include "platform/bytes.h"

// For streams with the LZMA SDK's 13-byte header.

// Nothing when the header is cut short or claims 4 GiB or more.
std::optional<UINT32> LzmaDecodedSize(ByteSpan stream);

// True when the stream filled all of `output`.
bool DecodeLzma(ByteSpan stream, MutableByteSpan output);
