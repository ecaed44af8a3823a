#pragma once

#include <optional>

#include "platform/bytes.h"

// The first firmware capsule that an earlier boot phase left in memory, from its header to the end of its HOB's range.
std::optional<ByteSpan> FindCapsuleInHobs();
