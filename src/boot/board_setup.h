#pragma once

// The bytes of the board's "Setup" variable that the boot manager reads or sets.

#include <optional>

#include "engine/engine_state.h"

// The TPM page's values, filled from the TPM's state.
inline constexpr size_t kSetupTpmEnable = 43;
inline constexpr size_t kSetupTpmPresent = 44;
inline constexpr size_t kSetupTpmEnabled = 45;
inline constexpr size_t kSetupTpmActive = 46;
inline constexpr size_t kSetupTpmOwned = 48;
inline constexpr size_t kSetupTpmPlatformHierarchy = 49;
inline constexpr size_t kSetupTpmPendingOperation = 50;
inline constexpr size_t kSetupTpmSupport = 51;
inline constexpr size_t kSetupTpmAbsent = 52;
inline constexpr size_t kSetupTpmStorageHierarchy = 53;
inline constexpr size_t kSetupTpmDeviceVersion = 54;
inline constexpr size_t kSetupTpmInterfaceType = 59;
inline constexpr size_t kSetupActivePcrBanks = 62;     // Five bytes.
inline constexpr size_t kSetupSupportedPcrBanks = 67;  // Five bytes.
inline constexpr size_t kSetupTpmProbeEnabled = 74;
inline constexpr size_t kSetupSataMode = 246;
inline constexpr size_t kSetupNvmeRaidMode = 599;
inline constexpr size_t kSetupCsmChoice = 607;
inline constexpr size_t kSetupCsmMode = 608;
inline constexpr size_t kSetupCsmBootDevices = 614;  // Five bytes.
inline constexpr size_t kSetupPublishRsdp = 627;

inline constexpr UINT8 kSataModeRaid = 1;
inline constexpr UINT8 kNvmeRaidEnabled = 1;

enum CSM_MODE : UINT8 {
    CSM_MODE_AUTO = 0,  // Only as the user's choice.
    CSM_MODE_ENABLED = 1,
    CSM_MODE_DISABLED = 2,
};

// As NVRAM has it; nothing when the variable is missing or too short.
inline std::optional<UINT8> ReadStoredSetupByte(size_t offset) {
    const std::optional<Bytes> setup = ReadVariable(kSetupVariable);
    return setup ? Load<UINT8>(*setup, offset) : std::nullopt;
}
