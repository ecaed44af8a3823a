// Saving, discarding and leaving. Each Ask function shows its question and returns.
#pragma once

#include "platform/uefi/types.h"

void AskSaveAndExit();
void AskSaveAndReset();
void AskExitWithoutSaving();
void AskResetWithoutSaving();
void AskSaveSetupValues();
void AskLoadPreviousValues();
void AskLoadOptimizedDefaults();
void AskSaveUserDefaults();
void AskRestoreUserDefaults();
// Esc on a tab: discards the changes and leads to the start page.
void AskEscExit();

// Saves every setting, with the start page's layout and the choices of VEXO Mode, and ends setup. When that fails the
// user is told and setup stays open. `save_more` runs once the settings are stored, and fails the save as they would.
void SaveAndLeaveSetup(bool reset, EFI_STATUS (*save_more)() = nullptr);
