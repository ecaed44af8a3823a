#include "setup/setup_host.h"

#include "engine/forms/formset_changes.h"
#include "engine/hooks.h"
#include "setup/graphical_setup.h"
#include "setup/main_setup.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/plugins.h"
#include "ui/render/compositor.h"

SetupHost::SetupHost() {
    SetToolkitHost(this);
    gFormPresenter = this;
}

SetupHost::~SetupHost() {
    SetToolkitHost(nullptr);
    gFormPresenter = nullptr;
}

SETUP_ACTION SetupHost::MapKeyToAction(const UI_KEY_RECORD& key) {
    return ::MapKeyToAction(key);
}

// A text box may close while a dialog runs its own loop: the pages under it are painted again at once, not only when
// the dialog ends.
void SetupHost::OnLoopPass() {
    if (TakeRepaintRequest()) {
        CCompositor::GetInstance().InvalidateScreen();
    }
}

void SetupHost::OnMainLoopPass() {
    ApplyPendingHiiNotifications();
    if (std::exchange(forms_changed_, false)) {
        AddEntryValuesOfNewVariables();
        if (TabPageShowsAnyOf(std::exchange(changed_pages_, {}))) {
            RebuildTabPage();
        }
    }
}

void SetupHost::ShowInvalidRange(CONTROL_CONTEXT* context) {
    // The field may be in a dialog, which is not the page that a message box returns to.
    const ItemRef page = gRun.ShownPage;
    const ItemRef field = static_cast<SETUP_ITEM*>(context);
    GuiMessageBox(kStrError, kStrInvalidInputRange);
    ShowPage(page, field.get());
}

void SetupHost::ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> mode) {
    gSetupPlugins.ShowInputPanelForEdit(mode);
}

void SetupHost::HideInputPanel() {
    gSetupPlugins.HideInputPanel();
}

bool SetupHost::IsInputPanelPressed() const {
    return gSetupPlugins.IsInputPanelPressed();
}

bool SetupHost::InputPanelHitTest(int x, int y) {
    return gSetupPlugins.InputPanelHitTest(x, y);
}

void SetupHost::AskSaveAndExit() {
    ::AskSaveAndExit();
}

void SetupHost::AskExitWithoutSaving() {
    ::AskExitWithoutSaving();
}

void SetupHost::AskResetWithoutSaving() {
    ::AskResetWithoutSaving();
}

// A driver's request to leave its form is the engine's to carry out: the pages stay as they are.
void SetupHost::LeaveEnginePage() {}

void SetupHost::OpenTabPage(UINT16 page_id) {
    ::OpenTabPage(page_id);
}
