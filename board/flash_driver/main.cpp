// The flash driver as a capsule carries it.

#include "board/modules/flash_driver.h"
#include "platform/image_main.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    InstallFlashDriver();
    return EFI_SUCCESS;
}
