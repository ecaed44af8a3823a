#include "board/modules/install.h"

#include "board/modules/console_control.h"

void InstallBoardModules() {
    InstallConsoleControl();
}
