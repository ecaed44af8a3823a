#include "board/modules/install.h"

#include "board/modules/console_control.h"
#include "board/modules/image_resources.h"

void InstallBoardModules() {
    InstallConsoleControl();
    InstallImageResources();
}
