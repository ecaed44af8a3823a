#pragma once

#include "platform/bytes.h"

enum SECURE_VAR_STATUS : UINT8 {
    SECURE_VAR_ABSENT,
    SECURE_VAR_PRESENT,
    SECURE_VAR_DEFAULT,
    SECURE_VAR_DEFAULT_EXTENDED,
    SECURE_VAR_KNOWN_CERTIFICATE,
};

// Member of HOOK_AFTER_LOAD_DEFAULTS and HOOK_AFTER_LOAD_PREVIOUS_VALUES: writes the status of each key database to
// "SecureVarPresent" and shows it on the open page. One invalid database ends it before anything is written.
EFI_STATUS UpdateSecureVarPresent();

// Pushes "SecureVarPresent" and the secure-boot mode variables into the form browser's copies.
EFI_STATUS PublishSecureBootStatus();
