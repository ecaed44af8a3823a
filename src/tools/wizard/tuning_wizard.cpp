#include "tools/wizard/tuning_wizard.h"

#include "platform/state_reset.h"
#include "setup/page_display.h"
#include "string_ids.h"
#include "tools/wizard/image_ids.h"
#include "tools/wizard/oc_panes.h"
#include "tools/wizard/raid_panes.h"
#include "tools/wizard/wizard_frame.h"
#include "tools/wizard/wizard_page.h"

namespace wizard {
namespace {

bool gWizardOpenOcTab = true;
const StateReset kReset([] { gWizardOpenOcTab = true; });

// Built at the first opening of a run, and then only shown and hidden.
struct TuningWizardPage {
    ItemRef Root;
};

ItemRef BuildTuningWizardPage() {
    return Box(kStrWizardTitle, image::kWizardTitleIcon).Add({BuildRaidContainer(), BuildOcContainer(), TabBar()});
}

const ItemRef& TuningWizardRoot() {
    ItemRef& root = gRun.State<TuningWizardPage>().Root;
    if (!root) {
        root = BuildTuningWizardPage();
    }
    return root;
}

// Hides the other tab's container and brings this one to the front.
void ShowContainer(Tab tab, UINT32 shown, UINT32 hidden) {
    ShowWizardItem(hidden, false);
    ShowWizardItem(shown, true);
    if (SETUP_ITEM* container = FindWizardItem(shown)) {
        container->Node()->BringToFront();
    }
    ShowWizardItem(kTabBarKey, tab == Tab::kOc);
    // The containers fill the screen and take the pointer wherever none of their controls is.
    if (SETUP_ITEM* bar = FindWizardItem(kTabBarKey)) {
        bar->Node()->BringToFront();
    }
}

}  // namespace

SETUP_ITEM* FindWizardItem(UINT32 key) {
    return FindItemByKey(*TuningWizardRoot(), key);
}

void ShowWizardItem(UINT32 key, bool visible) {
    if (SETUP_ITEM* item = FindWizardItem(key)) {
        SetItemVisible(*item, visible);
        RegisterItemTree(*item);
    }
}

void ShowWizardPane(UINT32 key) {
    SETUP_ITEM* pane = FindWizardItem(key);
    if (!pane) {
        return;
    }
    ShowWizardItem(key, true);
    pane->Node()->BringToFront();
    FocusItem(*pane);
}

void ShowWizardPage(const SETUP_ITEM* focus) {
    ShowPage(TuningWizardRoot(), focus);
}

void SelectWizardTab(UINT32 key) {
    if (key == kRaidTabKey) {
        ShowContainer(Tab::kRaid, kRaidContainerKey, kOcContainerKey);
        ShowRaidPane(FirstRaidPane());
        return;
    }
    ShowContainer(Tab::kOc, kOcContainerKey, kRaidContainerKey);
    HideOcSteps();
    ShowWizardPane(kFirstOcPaneKey);
    StartOcAnalysis();
}

}  // namespace wizard

void OpenTuningWizard() {
    using namespace wizard;
    FillWizardSystemInfo();
    const ItemRef& root = TuningWizardRoot();
    MarkChangedItems(*root);
    ShowPage(root);
    SelectWizardTab(gWizardOpenOcTab ? kOcTabKey : kRaidTabKey);
}

void OpenRaidWizard() {
    wizard::gWizardOpenOcTab = false;
    OpenTuningWizard();
}
