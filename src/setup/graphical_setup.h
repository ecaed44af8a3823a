// A run of the graphical front end: setup, the boot menu or the firmware update.
#pragma once

#include "platform/uefi/types.h"

// Fills the version and the year into the version and title lines of every language.
void FormatVersionStrings();

// Runs until the user leaves, and does not return when a reset was requested meanwhile. EFI_NOT_FOUND without a display
// or a pointer device; the engine's error when its pages or values cannot be loaded.
EFI_STATUS EnterGraphicalSetup();

// Once a boot: the password check that guards setup, and the switch to its video mode.
void SetSetupVideoMode();

// Has the running setup paint the whole screen again at its next pass, after something drew on the text console over
// it. Does nothing while no setup runs.
void RepaintGraphicalSetup();
// True once after RepaintGraphicalSetup was asked for; the main loop then repaints.
bool TakeRepaintRequest();
