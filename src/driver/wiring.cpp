#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireFavouritesAndSearch();
    WireInputPanel();
    WireGraphicalSetup();
    WireSetupPages();
    WireBoardInfo();
    WireTuningTools();
    WireInternetUpdate();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
