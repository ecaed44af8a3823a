#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireGraphicalSetup();
    WireBoardInfo();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
