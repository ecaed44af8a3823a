#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireGraphicalSetup();
    WireSetupPages();
    WireBoardInfo();
    WireTuningTools();
    WireInternetUpdate();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
