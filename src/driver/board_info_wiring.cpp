#include "driver/wiring.h"
#include "setup/board_info.h"
#include "setup/plugins.h"
#include "tools/board/board_info.h"
#include "tools/board/dram_timings.h"
#include "tools/board/oc_mode.h"
#include "tools/board/storage_texts.h"
#include "tools/erase/secure_erase_page.h"
#include "tools/fans/fan_profiles.h"

namespace {

void PrepareBoardTools() {
    LoadFanProfiles();
    BuildStorageInfoTexts();
    InitSecureErase();
    // The processor frequency is not reported until the ratio has been read.
    GetBoardValue(BOARD_VALUE_CORE_RATIO);
}

FAN_PROFILE_RECORD GetCpuFanProfile() {
    return gFanProfiles[FanIndex(FAN_HEADER_CPU)];
}

}  // namespace

void WireBoardInfo() {
    gBoardInfo = {
        .GetBoardValue = GetBoardValue,
        .GetBoardInfoText = GetBoardInfoText,
        .GetDimmInfoText = GetDimmInfoText,
        .GetStorageInfoText = GetStorageInfoText,
        .GetOcMode = GetOcMode,
        .SetOcMode = SetOcMode,
        .SyncOcModeWithOcSettings = SyncOcModeWithOcSettings,
        .LoadFanProfiles = LoadFanProfiles,
        .GetCpuFanProfile = GetCpuFanProfile,
        .QueryDramTimingItem = QueryDramTimingItem,
        .GetDramTimingText = GetDramTimingText,
    };
    gSetupPlugins.PrepareBoardTools = PrepareBoardTools;
    gSetupPlugins.SaveOcModeState = SaveOcModeState;
}
