// One-byte variables that a setup tool leaves behind before it resets the machine, so as to carry on afterwards.
#pragma once

#include "platform/variables.h"

inline constexpr VariableId kWizardRaidMarker{u"WizardRaidFlag", kSetupUtilityVariableGuid};
inline constexpr VariableId kFirmwareUpdateMarker{u"EnterVexoUpdate", Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7")};
inline constexpr VariableId kSecureEraseMarker{u"SecureErase", Guid("97FF3BFE-6AB4-47A6-B664-E1596C181E78")};

// Asks for setup's start page when the RAID wizard or a firmware update is to go on.
void SelectStartPageFromFlags();

// Asks for setup when a secure erase is to go on.
void ReadSecureEraseRequest();
