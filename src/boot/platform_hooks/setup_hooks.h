#pragma once

// The platform's hook members while setup runs.

#include "engine/confirm_record.h"
#include "engine/variable_image.h"
#include "platform/services.h"

// HOOK_SETUP_DATA_LOADED: moves the board's main pages under the root page and hides the internal ones.
void ApplyPageVisibilityRules();

// HOOK_SETUP_DATA_LOADED_LATE: arranges for the CSM mode to be derived from the secure-boot setting at the next save.
void InitCsmPolicy();

// HOOK_LOAD_OPTIMIZED_DEFAULTS: the board loads the defaults as the engine does.
void LoadDefaultsHook(const VariableImage& image, const CONFIRM_RECORD* confirm);

// HOOK_AFTER_LOAD_DEFAULTS: the TPM page shows the TPM's real state, not a default.
EFI_STATUS FillTpmSetupValues();

// HOOK_SETUP_DATA_LOADED and HOOK_BEFORE_RESET: some processor settings only take effect after a full power cycle.
void SaveAmdSetupCopyCpu800F00();
void SaveAmdSetupCopyCpu810F00();
void ResetOnAmdSetupChangeCpu800F00();
void ResetOnAmdSetupChangeCpu810F00();
