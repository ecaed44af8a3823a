#include "boot/post/restart_markers.h"

#include "engine/engine_state.h"

void SelectStartPageFromFlags() {
    if (ReadVariableAs<UINT8>(kWizardRaidMarker).value_or(0) != 0 ||
        ReadVariableAs<UINT8>(kFirmwareUpdateMarker) == 1) {
        gBootFlow = BOOT_FLOW_START_PAGE;
    }
}

void ReadSecureEraseRequest() {
    if (ReadVariableAs<UINT8>(kSecureEraseMarker).value_or(0) != 0) {
        gEnterSetup = true;
    }
}
