// The update server's list of the images for one board model.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

struct IDEX_DATA {
    std::string Name;
    UINT64 Version = 0;
    UINT16 Year = 0;  // From 2000.
    UINT8 Month = 0;
    UINT8 Day = 0;
    std::string ROMPath;  // The folder, with the server's own separators and without a closing one.
};

struct FirmwareIndex {
    static constexpr UINT64 kVersionWhenEmpty = 501;

    // The complete entries among the first twenty, in the file's order.
    std::vector<IDEX_DATA> Entries;

    // The one with the highest version, and the last of several such.
    IDEX_DATA Newest() const;
};

FirmwareIndex AnalyzeIdx(std::string_view text);
