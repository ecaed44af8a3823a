#include "engine/delegates.h"

#include "platform/state_reset.h"

BootOrderDelegate* gBootOrders = nullptr;
TextScreenDelegate* gTextScreen = nullptr;
TextFormsDelegate* gTextForms = nullptr;
GraphicalSetupDelegate* gGraphicalSetup = nullptr;

namespace {

const StateReset kReset([] {
    gBootOrders = nullptr;
    gTextScreen = nullptr;
    gTextForms = nullptr;
    gGraphicalSetup = nullptr;
});

}  // namespace
