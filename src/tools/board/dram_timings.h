// The timings and voltages in effect, shown beside the questions that set them. A question is known by its prompt id.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

// Columns 0 and 1, one for each memory channel.
inline constexpr UINT8 kTimingItem = 1;
// The kind, and also the number of its only column.
inline constexpr UINT8 kVoltageItem = 255;

// Nothing for any other question. It also finds out which channels are populated.
std::optional<UINT8> QueryDramTimingItem(EFI_STRING_ID key);

std::u16string GetDramTimingText(EFI_STRING_ID key, UINT8 column);
