#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireGraphicalSetup();
    WireSetupPages();
    WireBoardInfo();
    WireInternetUpdate();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
