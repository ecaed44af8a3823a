// Clocks, temperatures, voltages, fan speeds and memory modules, from the modules that measure them.
#pragma once

#include "setup/board_info.h"

// 0 when the module that has the value is missing. The processor frequency reads 0 until the core ratio has been read.
UINT64 GetBoardValue(BOARD_VALUE_ID id);

// Millivolts from the voltage-reading protocol of that GUID; 0 when it is missing.
UINT64 ReadVoltageProtocol(const EFI_GUID& rail);

// Nothing for an unknown id, and while "Setup" or "SorelFan" is not cached.
std::optional<std::u16string> GetBoardInfoText(BOARD_INFO_ID id);

std::optional<std::u16string> GetDimmInfoText(UINT8 slot);

// "label: value" in the two colours of the board's texts.
std::u16string FormatLabelledValue(std::u16string_view label, std::u16string_view value);

inline constexpr std::u16string_view kNotAvailable = u"N/A";
