#pragma once

#include <functional>
#include <span>

#include "platform/uefi/types.h"

// Gives a slot of an order another value and rearranges the rest so that no value is in it twice and the `disabled`
// slots stay at the end. Values that are `pinned` do not move up when a slot before them is disabled.
void AssignOrderSlot(std::span<UINT16> order, size_t slot, UINT16 value, UINT16 disabled,
                     const std::function<bool(UINT16)>& pinned = nullptr);
