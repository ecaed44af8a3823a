#pragma once

#include <functional>
#include <optional>

#include "boot/graphics/image_decoders.h"

// The highest-numbered mode whose resolution `accept` takes. It sees every mode that can be queried, in order.
std::optional<UINT32> FindLastGopMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, const std::function<bool(PixelSize)>& accept);
