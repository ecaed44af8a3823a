// Which PCI Express slots hold a graphics card, and whether those are the slots that the board recommends.
#pragma once

#include <array>
#include <optional>

#include "platform/uefi/types.h"

enum GPU_SLOT_STATE : UINT8 {
    GPU_SLOT_EMPTY,
    GPU_SLOT_CARD,
    GPU_SLOT_MISPLACED_CARD,
    GPU_SLOT_X1,  // Too narrow to be surveyed.
    GPU_SLOT_X4,
    GPU_SLOT_X4_EMPTY,  // No card behind its bridge.
};

enum class GpuVendor { kAmd, kNvidia, kOther };

struct GraphicsCard {
    GpuVendor Vendor;
    UINT8 LinkWidth;  // As negotiated; 0 when the bridge does not tell.
    // The bridge's link speed codes: the most it can, and what it runs at.
    UINT8 MaxLinkSpeed = 0;
    UINT8 LinkSpeed = 0;
    UINT16 VendorId = 0;
};

struct GPU_SLOT_RECORD {
    UINT8 Lanes;
    UINT8 Number;  // Among the slots of its width, from 1.
    GPU_SLOT_STATE State = GPU_SLOT_EMPTY;
    std::optional<GraphicsCard> Card;
};

inline constexpr size_t kGpuSlotCount = 6;

struct GPU_SLOT_TABLE {
    size_t CardCount = 0;
    std::array<GPU_SLOT_RECORD, kGpuSlotCount> Slots{{{1, 1}, {16, 1}, {1, 2}, {16, 2}, {1, 3}, {16, 3}}};
};

// The survey of a board whose slots have these widths and numbers; detection uses the board's own.
GPU_SLOT_TABLE SurveyGraphicsSlots(GPU_SLOT_TABLE layout);
// Looks at the slots on the first call of a boot.
const GPU_SLOT_TABLE& DetectGraphicsSlots();
