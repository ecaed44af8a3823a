#pragma once

#include <array>
#include <optional>

#include "platform/uefi/types.h"

// The numbers printed on the board beside a controller's ports.
using SataPortLabels = std::array<UINT8, 8>;
inline constexpr SataPortLabels kChipsetSataLabels = {1, 2, 5, 6, 3, 4, 7, 8};
inline constexpr SataPortLabels kProcessorSataLabels = {5, 6, 5, 6, 1, 1, 1, 1};

// How a disk's controller relates to the M.2 slots.
enum class SlotKind {
    kOrdinaryPort,
    kPciExpress,
    kSharedWithM2,  // A port of the processor's SATA controller that the first M.2 slot can take over.
};

struct SataPortInfo {
    std::optional<UINT32> Label;  // The port's number as it is printed on the board.
    SlotKind Kind = SlotKind::kOrdinaryPort;
    bool FirstM2 = false;
    bool SecondM2 = false;
};

SataPortInfo GetSataPortInfo(EFI_HANDLE disk);
