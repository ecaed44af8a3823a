#include "board/modules/install.h"
#include "platform/image_main.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    InstallBoardModules();
    return EFI_SUCCESS;
}
