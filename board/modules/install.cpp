#include "board/modules/install.h"

#include "board/modules/console_control.h"
#include "board/modules/flash_driver.h"
#include "board/modules/forms/forms_driver.h"
#include "board/modules/image_resources.h"
#include "board/modules/oem_badging.h"
#include "board/modules/pointer_device.h"

void InstallBoardModules() {
    InstallBoardForms();
    InstallConsoleControl();
    InstallFlashDriver();
    InstallPointerDevice();
    InstallImageResources();
    InstallOemBadging();
}
