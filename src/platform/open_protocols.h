#pragma once

#include <vector>

#include "platform/uefi/tables.h"

// The protocols on a handle.
std::vector<EFI_GUID> ListProtocols(EFI_HANDLE handle);

// Who has that protocol of the handle open.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListProtocolOpeners(EFI_HANDLE handle, const EFI_GUID& protocol);
