#pragma once

#include "platform/uefi/types.h"

// Installed, without an interface, to make the board's fan module calibrate all fans before the call returns.
inline constexpr EFI_GUID gOptimizeAllSignalGuid = Guid("11E1E16E-6536-45B2-B4BD-1BD92C0516DC");
