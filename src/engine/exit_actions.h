// What stands behind the exit menu: saving, discarding and loading defaults. Where a CONFIRM_RECORD is given, it is
// asked first in a text-mode box.
#pragma once

#include <string>

#include "engine/variable_image.h"

struct CONFIRM_RECORD;

extern bool gExitAfterSave;  // Values have been saved since setup opened.
extern bool gResetOnExit;    // The machine is reset when setup ends.

// Reads the cache from storage again. EFI_ABORTED when the user declines.
EFI_STATUS LoadPreviousValues(bool confirm = false);

// Copies every question's value from `image` into the cache. The language and the passwords stay.
void LoadDefaults(const VariableImage& image, const CONFIRM_RECORD* confirm = nullptr);

// Writes every cached variable to its storage. On any error the caller stays in setup:
//   EFI_ABORTED      the user declined, or a form's condition forbids saving and has said so. Nothing was written.
//   any other error  the first write that failed; the others were made. The caller reports it (DescribeSaveFailure).
[[nodiscard]] EFI_STATUS SaveAllVariables();

// The message, for a box titled kStrError, that tells the user of a failed write.
std::u16string DescribeSaveFailure(EFI_STATUS status);

// For the text-mode forms: these show their own errors, and return true when the action was carried out.
bool SaveChanges(const CONFIRM_RECORD* confirm);
bool SaveAndReset();
bool DiscardAndExit();

// Recovers from a missing or short "QORVYNSetup" by storing it at its full size.
EFI_STATUS ExtendEngineVariable();
