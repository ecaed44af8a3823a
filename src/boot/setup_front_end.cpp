#include "boot/setup_front_end.h"

#include "platform/state_reset.h"

SetupFrontEnd* gSetupFrontEnd = nullptr;

namespace {

const StateReset kReset([] { gSetupFrontEnd = nullptr; });

}  // namespace
