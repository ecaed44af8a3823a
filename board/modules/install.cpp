#include "board/modules/install.h"

#include "board/modules/console_control.h"
#include "board/modules/flash_driver.h"
#include "board/modules/forms/forms_driver.h"
#include "board/modules/image_resources.h"
#include "board/modules/oem_badging.h"

void InstallBoardModules() {
    InstallBoardForms();
    InstallConsoleControl();
    InstallFlashDriver();
    InstallImageResources();
    InstallOemBadging();
}
