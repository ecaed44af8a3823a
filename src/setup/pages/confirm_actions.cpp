#include "setup/pages/confirm_actions.h"

#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "engine/hooks.h"
#include "setup/main_setup.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/plugins.h"

namespace {

bool IsInVexoMode() {
    return gRun.VexoModePage && gRun.CurrentPage == gRun.VexoModePage;
}

// Goes back, after telling the user of a failure.
bool FinishSave(EFI_STATUS status) {
    // A form's own condition has explained itself.
    if (EFI_ERROR(status) && status != EFI_ABORTED) {
        GuiMessageBoxIdText(kStrError, DescribeSaveFailure(status).c_str(), MSGBOX_TYPE_OK, nullptr);
    }
    RefreshAllPages();
    GoBack();
    return !EFI_ERROR(status);
}

// Whole lists may have changed with the values: deleted boot options come back, for one.
void ShowLoadedValues() {
    RebuildTabPage();
    RefreshAllPages();
    GoBack();
}

void ReloadStoredValues() {
    LoadPreviousValues();
    // A tuning mode that is taken back must not pass for one that was customized.
    gSetupPlugins.SaveOcModeState();
}

void DiscardChanges() {
    // A reset stays due only for changes that were saved.
    gResetOnExit = gResetOnExit && gExitAfterSave;
    ReloadStoredValues();
    gExitAfterSave = false;
}

void ExitWithoutSaving() {
    DiscardChanges();
    QuitSetup();
}

void LeaveForStartPage() {
    DiscardChanges();
    DiscardSessionState();
    RefreshAllPages();
    gSetupPlugins.ShowStartPage ? gSetupPlugins.ShowStartPage() : QuitSetup();
}

void ResetWithoutSaving() {
    gResetOnExit = true;
    gExitAfterSave = false;
    QuitSetup();
}

void SaveValues() {
    if (FinishSave(SaveAllVariables())) {
        KeepSessionLanguage();
        gExitAfterSave = true;
    }
}

void LoadPrevious() {
    ReloadStoredValues();
    AdoptCachedLanguage();
    ShowLoadedValues();
}

void LoadOptimized() {
    InvokeLoadOptimizedDefaultsHook(gStdDefaults, nullptr);
    gSetupPlugins.SaveOcModeState();
    if (IsInVexoMode()) {
        gSetupPlugins.ReloadVexoMode();
    }
    ShowLoadedValues();
}

void SaveAsUserDefaults() {
    if (FinishSave(SaveUserDefaults())) {
        KeepSessionLanguage();
    }
}

void RestoreUserValues() {
    RestoreUserDefaults();
    ShowLoadedValues();
}

}  // namespace

void AskSaveAndExit() {
    ShowConfirmDialog(kConfirmSaveAndExit, {[] { SaveAndLeaveSetup(false); }});
}

void AskSaveAndReset() {
    ShowConfirmDialog(kConfirmSaveAndReset, {[] { SaveAndLeaveSetup(true); }});
}

void AskExitWithoutSaving() {
    ShowConfirmDialog(kConfirmExitWithoutSaving, {ExitWithoutSaving});
}

void AskResetWithoutSaving() {
    ShowConfirmDialog(kConfirmResetWithoutSaving, {ResetWithoutSaving});
}

void AskSaveSetupValues() {
    ShowConfirmDialog(kConfirmSaveValues, {SaveValues});
}

void AskLoadPreviousValues() {
    ShowConfirmDialog(kConfirmLoadPreviousValues, {LoadPrevious});
}

void AskLoadOptimizedDefaults() {
    ShowConfirmDialog(kConfirmLoadOptimizedDefaults, {LoadOptimized});
}

void AskSaveUserDefaults() {
    ShowConfirmDialog(kConfirmSaveUserDefaults, {SaveAsUserDefaults});
}

void AskRestoreUserDefaults() {
    ShowConfirmDialog(kConfirmRestoreUserDefaults, {RestoreUserValues});
}

void AskEscExit() {
    ShowConfirmDialog(kConfirmExitWithoutSaving, {LeaveForStartPage});
}

void SaveAndLeaveSetup(bool reset, EFI_STATUS (*save_more)()) {
    const EFI_STATUS layout = gSetupPlugins.SaveStartPageLayout();
    if (IsInVexoMode()) {
        gSetupPlugins.CommitVexoMode();
    }
    EFI_STATUS status = SaveAllVariables();
    if (!EFI_ERROR(status)) {
        status = layout;
    }
    if (!EFI_ERROR(status) && save_more) {
        status = save_more();
    }
    if (EFI_ERROR(status)) {
        FinishSave(status);
        return;
    }
    gResetOnExit = gResetOnExit || reset;
    QuitSetup();
}
