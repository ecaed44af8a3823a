#include "driver/wiring.h"

void WireLayers() {
    WireBootManager();
    WireHooks();
    WireTextScreen();
    WireFirmwareUpdate();
}
