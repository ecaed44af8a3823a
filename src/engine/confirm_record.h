// The questions that setup asks before it saves, discards or loads values.
#pragma once

#include "engine/hii_strings.h"
#include "string_ids.h"

// The title and the message of a message box. The title is always one of the driver's own strings.
struct CONFIRM_RECORD {
    EFI_STRING_ID TitleId = 0;  // 0: no title.
    EFI_STRING_ID MessageId = 0;
    EFI_HII_HANDLE HiiHandle = kEngineStrings;  // Of the message.
};

inline const CONFIRM_RECORD kConfirmLoadPreviousValues{kStrLoadPreviousValues, kStrLoadPreviousValuesQuestion};
inline const CONFIRM_RECORD kConfirmLoadFailSafeDefaults{kStrLoadFailSafeDefaults, kStrLoadFailSafeDefaultsQuestion};
inline const CONFIRM_RECORD kConfirmLoadOptimizedDefaults{kStrLoadOptimizedDefaults, kStrLoadOptimizedDefaultsQuestion};
inline const CONFIRM_RECORD kConfirmSaveValues{kStrSaveSetupValues, kStrSaveConfigurationQuestion};
inline const CONFIRM_RECORD kConfirmSaveAndExit{kStrSaveAndExitSetup, kStrSaveAndExitQuestion};
inline const CONFIRM_RECORD kConfirmExitWithoutSaving{kStrExitWithoutSaving, kStrQuitWithoutSavingQuestion};
inline const CONFIRM_RECORD kConfirmSaveAndReset{kStrSaveAndReset, kStrSaveAndResetQuestion};
inline const CONFIRM_RECORD kConfirmResetWithoutSaving{kStrResetWithoutSaving, kStrResetWithoutSavingQuestion};
inline const CONFIRM_RECORD kGeneralHelpMessage{kStrGeneralHelp, kStrGeneralHelpText};
inline const CONFIRM_RECORD kConfirmSaveUserDefaults{kStrSaveAsUserDefaults, kStrSaveConfigurationQuestion};
inline const CONFIRM_RECORD kConfirmRestoreUserDefaults{kStrRestoreUserDefaults, kStrRestoreUserDefaultsQuestion};
inline const CONFIRM_RECORD kInvalidPasswordMessage{kStrError, kStrInvalidPassword};
