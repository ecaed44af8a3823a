#pragma once

#include <span>

#include "platform/uefi/types.h"

// Blurs rows of 32-bit pixels in place, with a box of radius 10 and the edges repeated. The result is opaque.
void BoxBlur(std::span<UINT32> pixels, int width, int height);
