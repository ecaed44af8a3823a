#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireGraphicalSetup();
    WireTextScreen();
    WireFirmwareUpdate();
}
