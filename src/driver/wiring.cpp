#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireGraphicalSetup();
    WireBoardInfo();
    WireInternetUpdate();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
