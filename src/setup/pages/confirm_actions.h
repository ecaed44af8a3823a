// Saving, discarding and leaving. Each Ask function shows its question and returns.
#pragma once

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
// user is told, setup stays open and the result is false.
bool SaveAndLeaveSetup(bool reset);
