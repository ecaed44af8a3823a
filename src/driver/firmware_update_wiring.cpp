#include "driver/wiring.h"
#include "setup/plugins.h"
#include "update/flash/vexo_flash.h"

void WireFirmwareUpdate() {
    gSetupPlugins.RunVexoFlash = RunVexoFlash;
    gSetupPlugins.VexoFlashAction = RunVexoFlash;
}
