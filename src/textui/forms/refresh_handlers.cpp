#include "textui/forms/refresh_handlers.h"

#include "platform/state_reset.h"

namespace {

bool gRefreshHandlersInstalled = false;

const StateReset kReset([] { gRefreshHandlersInstalled = false; });

}  // namespace

void InstallRefreshHandlers() {
    gRefreshHandlersInstalled = true;
}

bool AreRefreshHandlersInstalled() {
    return gRefreshHandlersInstalled;
}
