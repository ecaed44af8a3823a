#pragma once

#include <span>
#include <string_view>

#include "platform/modules/setup_services.h"

// Member of HOOK_SETUP_DATA_LOADED_LATE: installs SETUP_SERVICES_PROTOCOL and tells the modules that wait for it.
void InstallSetupServices();

// The cached bytes of the setup variable of that name, to be read and changed in place. Empty when it is not cached or
// holds fewer than `minimum_size` bytes.
std::span<UINT8> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid, size_t minimum_size = 1);
