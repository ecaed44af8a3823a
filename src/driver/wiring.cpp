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
    WireStorageTools();
    WireTextScreen();
    WireFirmwareUpdate();
    WireTextForms();
}
