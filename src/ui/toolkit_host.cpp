#include "ui/toolkit_host.h"

#include "platform/state_reset.h"

namespace {

class CAbsentHost final : public CToolkitHost {
    SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD&) override { return SETUP_ACTION_NONE; }
};

CAbsentHost gAbsentHost;
CToolkitHost* gHost = nullptr;

const StateReset kReset([] { gHost = nullptr; });

}  // namespace

void SetToolkitHost(CToolkitHost* host) {
    gHost = host;
}

CToolkitHost& GetToolkitHost() {
    return gHost ? *gHost : gAbsentHost;
}
