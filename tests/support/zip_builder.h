#pragma once

#include <string_view>

#include "platform/bytes.h"

// The start of a ZIP archive with one member, in DEFLATE's uncompressed blocks.
Bytes BuildZip(std::string_view name, ByteSpan content);
