// A loader that logs its load options and returns.

#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
    Trace("echo: %a", LoadString8({static_cast<const UINT8*>(loaded->LoadOptions), loaded->LoadOptionsSize}));
    return EFI_SUCCESS;
}
