#pragma once

#include <cstdint>

// The pictures of the start page and of the boot lists in the board's image package.
namespace image {

enum StartImage : uint16_t {
    kStartBackground = 3700,  // 1024 x 768

    // 64 x 64
    kTileEnterSetup,
    kTileLeaveSetup,
    kTileShell,
    kTileBootOrder,
    kTileBbsMenu,

    // 24 x 24
    kReturnArrow,
    kBootDeviceFloppy,
    kBootDeviceDisk,
    kBootDeviceCdRom,
    kBootDeviceUsb,

    kDragGrip,  // 18 x 18
};

}  // namespace image
