#pragma once

#include "platform/modules/setup_services.h"
#include "platform/services.h"
#include "platform/variables.h"

// Setup's working copy of a variable, which its next save stores. Empty while setup is closed.
inline MutableByteSpan BorrowSetupVariable(const VariableId& id) {
    const auto* setup = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    void* data = nullptr;
    UINTN size = 0;
    if (!setup || EFI_ERROR(setup->FindCachedVariable(id.Name, &id.Guid, &data, &size))) {
        return {};
    }
    return {static_cast<UINT8*>(data), size};
}
