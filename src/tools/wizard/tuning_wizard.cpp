#include "tools/wizard/tuning_wizard.h"

#include "platform/state_reset.h"
#include "tools/wizard/oc_panes.h"
#include "tools/wizard/raid_panes.h"

namespace {

bool gWizardOpenOcTab = true;
const StateReset kReset([] { gWizardOpenOcTab = true; });

}  // namespace

void OpenTuningWizard() {
    gWizardOpenOcTab ? ShowOcTab() : ShowRaidTab();
}

void OpenRaidWizard() {
    gWizardOpenOcTab = false;
    OpenTuningWizard();
}
