#pragma once

#include <cstdint>

// The pictures of the firmware update utility in the board's image package.
namespace image {

enum UpdateImage : uint16_t {
    kFlashUtility = 5000,  // 32 x 32

    // The panels of the flash page, 32 x 32.
    kFlashChip,
    kFlashFile,
    kFlashHelp,

    // The sources in its drive column, 18 x 18.
    kFlashStorage,
    kFlashInternet,
    kFlashInternetActive,

    // The tiles of the method page, 56 x 56, and the 22 x 22 mark of the selected one.
    kMethodStorage,
    kMethodInternet,
    kMethodSelected,

    // The network pages, 56 x 56.
    kConnectionDhcp,
    kConnectionPppoe,
    kConnectionFixedIp,
    kNetworkDownload,
    kNetworkUpToDate,
    kNetworkFailure,
};

}  // namespace image
