#include "driver/wiring.h"
#include "setup/plugins.h"
#include "tools/fans/fan_page.h"
#include "tools/wizard/tuning_wizard.h"

void WireTuningTools() {
    gSetupPlugins.OpenSorelFanPage = OpenSorelFanPage;
    gSetupPlugins.OpenTuningWizard = OpenTuningWizard;
    gSetupPlugins.OpenRaidWizard = OpenRaidWizard;
}
