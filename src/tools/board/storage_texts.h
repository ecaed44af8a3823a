// What is attached to the six SATA ports and the M.2 socket, as one line for each.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

void BuildStorageInfoTexts();

// Connectors 0 to 5 are SATA6G_1 to SATA6G_6, 6 is the M.2 socket. Nothing for any other, or before the texts are
// built.
std::optional<std::u16string> GetStorageInfoText(UINT8 connector);
