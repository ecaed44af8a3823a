// Tell the user that Secure Boot refused a boot. Any other status shows nothing.
#pragma once

#include "platform/uefi/types.h"

void ShowSecurityViolation(EFI_STATUS image_load_status);
void ShowLegacySecurityViolation(EFI_STATUS legacy_boot_status);
