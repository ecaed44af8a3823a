#include "board/modules/install.h"

#include "board/modules/console_control.h"
#include "board/modules/flash_driver.h"
#include "board/modules/forms/forms_driver.h"
#include "board/modules/hardware/hardware_model.h"
#include "board/modules/image_resources.h"
#include "board/modules/oem_badging.h"
#include "board/modules/pointer_device.h"

void InstallBoardModules() {
    InstallBoardForms();
    InstallHardwareModel();
    InstallConsoleControl();
    InstallFlashDriver();
    InstallPointerDevice();
    InstallImageResources();
    InstallOemBadging();
}
