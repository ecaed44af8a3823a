#pragma once

#include <optional>
#include <string>

#include "boot/options/boot_options.h"

// Member of HOOK_SETUP_ENTRY_CHECK: adds the drive's model and connector to the name of each option that names a
// partition.
void RenameDriveBootOptions();

// Nothing when the option keeps its name.
std::optional<std::u16string> BuildDriveOptionName(const BOOT_OPTION_RECORD& option);
