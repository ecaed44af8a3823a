#pragma once

#include <cstdint>

// The pictures of the start page and of the boot lists in the board's image package.
namespace image {

enum StartImage : uint16_t {
    kStartBackground = 3700,  // 1024 x 768

    // 195 x 122, each at rest, hovered and focused.
    kTileEnterSetup,
    kTileEnterSetupHover,
    kTileEnterSetupFocused,
    kTileLeaveSetup,
    kTileLeaveSetupHover,
    kTileLeaveSetupFocused,
    kTileShell,
    kTileShellHover,
    kTileShellFocused,
    kTileBootOrder,
    kTileBootOrderHover,
    kTileBootOrderFocused,
    kTileBbsMenu,
    kTileBbsMenuHover,
    kTileBbsMenuFocused,

    // 48 x 48, the same three.
    kReturnButton,
    kReturnButtonHover,
    kReturnButtonFocused,

    // 530 x 50: a boot option's row by the kind of its device, the same three.
    kBootRowFloppy,
    kBootRowFloppyHover,
    kBootRowFloppyFocused,
    kBootRowDisk,
    kBootRowDiskHover,
    kBootRowDiskFocused,
    kBootRowCdRom,
    kBootRowCdRomHover,
    kBootRowCdRomFocused,
    kBootRowUsb,
    kBootRowUsbHover,
    kBootRowUsbFocused,

    // 24 x 24
    kBootDeviceFloppy,
    kBootDeviceDisk,
    kBootDeviceCdRom,
    kBootDeviceUsb,

    kDragGrip,  // 18 x 18
};

}  // namespace image
