#pragma once

#include "platform/uefi/types.h"

// Loads what the setup pages need: every formset, the default images and a fresh cache, with the drivers told that
// their forms open and asked for their values.
EFI_STATUS LoadSetupData();

// Drops all of that again and resets the text console. Returns `status`.
EFI_STATUS ReleaseSetupEngine(EFI_STATUS status = EFI_SUCCESS);
