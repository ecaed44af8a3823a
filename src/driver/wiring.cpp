#include "driver/wiring.h"

void WireLayers() {
    WireHooks();
    WireTextScreen();
}
