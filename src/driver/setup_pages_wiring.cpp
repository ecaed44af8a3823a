#include "driver/wiring.h"
#include "setup/pages/date_time_dialog.h"
#include "setup/pages/header_popups.h"
#include "setup/pages/start/start_page.h"
#include "setup/pages/vexo/boot_card.h"
#include "setup/pages/vexo/vexo_mode.h"
#include "setup/plugins.h"

void WireSetupPages() {
    gSetupPlugins.ShowStartPage = ShowStartPage;
    gSetupPlugins.SaveStartPageLayout = SaveStartPageLayout;
    gSetupPlugins.PrepareVexoMode = PrepareVexoMode;
    gSetupPlugins.SwitchToVexoMode = SwitchToVexoMode;
    gSetupPlugins.SwitchToAdvancedMode = SwitchToAdvancedMode;
    gSetupPlugins.SaveVexoBootOrder = SaveVexoBootOrder;
    gSetupPlugins.CommitVexoMode = CommitVexoMode;
    gSetupPlugins.ReloadVexoMode = ReloadVexoMode;
    gSetupPlugins.OpenDateTimeDialog = OpenDateTimeDialog;
    gSetupPlugins.ShowLanguagePopup = ShowLanguagePopup;
    gSetupPlugins.ShowLedPopup = ShowLedPopup;
}
