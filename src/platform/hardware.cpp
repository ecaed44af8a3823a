#include "platform/hardware.h"

#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

const HARDWARE_ACCESS_PROTOCOL* gModel;

const StateReset kReset([] { gModel = nullptr; });

}  // namespace

const HARDWARE_ACCESS_PROTOCOL& Hardware() {
    if (!gModel) {
        gModel = LocateProtocol<HARDWARE_ACCESS_PROTOCOL>();
    }
    return gModel ? *gModel : NativeHardware();
}
