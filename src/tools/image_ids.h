#pragma once

#include <cstdint>

// The pictures of the board tools in the board's image package.
namespace image {

enum StorageToolImage : uint16_t {
    // 344 x 56
    kSlotWithMisplacedCard = 0x811,
    kSlotEmpty = 0x813,
    kSlotWithCard = 0x814,
    kSlotFourLanes = 0x815,
    kSlotNarrow = 0x816,

    kSlotHint = 4500,  // 18 x 18
    kEraseDrive,       // 24 x 24

    // 32 x 32
    kSecureErase,
    kEraseNote,
    kUserProfile,
    kProfileFirmware,
    kProfileHelp,
};

}  // namespace image
