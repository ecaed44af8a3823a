#pragma once

// How the boot, driver and legacy orders travel between NVRAM and the variable cache. In the cache a disabled slot
// holds the Disabled number; in NVRAM it holds an inactive option, or a device index with its high byte set.

#include <optional>

#include "platform/bytes.h"

// Turn an order just read from NVRAM into the form that the cache holds.
void ShowDisabledBootSlots(Bytes& order);
void ShowDisabledDriverSlots(Bytes& order);
void ShowDisabledLegacySlots(Bytes& image);

// The whole cached variable after the slot at byte `offset` was set to `value`; nothing when there is no such slot.
std::optional<Bytes> UpdateBootOrderSlot(UINT16 value, size_t offset);
std::optional<Bytes> UpdateDriverOrderSlot(UINT16 value, size_t offset);
std::optional<Bytes> UpdateLegacyGroupSlot(UINT16 value, size_t offset);

// Store a cached order together with each option's active attribute, and remove the options deleted in setup.
// They return the first failure, and write the rest all the same.
EFI_STATUS SaveBootOrder(ByteSpan cached);
EFI_STATUS SaveDriverOrder(ByteSpan cached);

// Stores "LegacyDevOrder" and "DisabledDevs", and leaves the groups of `cached` in the order that was stored.
EFI_STATUS SaveLegacyDevOrder(Bytes& cached);

// The groups of the default order in the sequence of the stored one, or the stored order when they do not pair up.
// Empty when the two differ in size or either is damaged.
Bytes RebuildLegacyDevOrder(ByteSpan default_order);

// Rearranges the groups of a default "LegacyDevOrder" image to follow the stored BootOrder.
void SyncLegacyDevOrderWithBootOrder(Bytes& image);
