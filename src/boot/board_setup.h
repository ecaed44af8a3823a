#pragma once

// What the boot manager makes of the bytes of the board's "Setup" variable.

#include <optional>

#include "engine/engine_state.h"
#include "platform/setup_bytes.h"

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
