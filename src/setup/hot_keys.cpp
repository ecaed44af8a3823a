#include "setup/hot_keys.h"

#include <algorithm>

#include "platform/uefi/console.h"
#include "setup/page_display.h"
#include "setup/pages/boot_menus.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/help_dialog.h"
#include "setup/pages/main_frame.h"
#include "setup/pages/save_dialog.h"
#include "setup/plugins.h"

namespace {

bool IsShown(const ItemRef& page) {
    return page && gRun.ShownPage == page;
}

bool OnAdvancedFrame() {
    return IsShown(gRun.AdvancedFrame);
}

bool OnVexoPage() {
    return IsShown(gRun.VexoModePage);
}

bool OnMainPage() {
    return OnAdvancedFrame() || OnVexoPage();
}

template <bool (*Applies)(), void (*Handler)()>
void When() {
    if (Applies()) {
        Handler();
    }
}

template <Plug<void()> SETUP_PLUGINS::* Entry>
void Plugin() {
    (gSetupPlugins.*Entry)();
}

void ShowLedPopup() {
    if (const SETUP_ITEM* button = FindLedButton(*gRun.ShownPage)) {
        gSetupPlugins.ShowLedPopup(*button);
    }
}

void SwitchMode() {
    OnAdvancedFrame() ? gSetupPlugins.SwitchToVexoMode() : gSetupPlugins.SwitchToAdvancedMode();
}

constexpr SETUP_HOT_KEY kHotKeys[] = {
    {SCAN_F3, When<OnAdvancedFrame, Plugin<&SETUP_PLUGINS::OpenPinlistPage>>},
    {SCAN_F4, When<OnMainPage, ShowLedPopup>},
    {SCAN_F7, When<OnMainPage, SwitchMode>},
    {SCAN_F8, When<OnVexoPage, ShowGraphicalBootMenu>},
    {SCAN_F9, When<OnMainPage, Plugin<&SETUP_PLUGINS::OpenSearchPage>>},
    {SCAN_F12, Plugin<&SETUP_PLUGINS::ScreenCaptureHotKey>},
    {SCAN_F6, When<OnMainPage, Plugin<&SETUP_PLUGINS::OpenSorelFanPage>>},
    {SCAN_F10, OnF10Key},
    {SCAN_F2, When<OnAdvancedFrame, AskLoadPreviousValues>},
    {SCAN_F5, When<OnMainPage, AskLoadOptimizedDefaults>},
    {SCAN_F1, OnF1Key},
    {SCAN_ESC, OnEscKey},
    {SCAN_F11, When<OnMainPage, Plugin<&SETUP_PLUGINS::OpenTuningWizard>>},
};

struct EXIT_ACTION {
    UINT8 Id;
    void (*Handler)();
};

constexpr EXIT_ACTION gExitActionTable[] = {
    {0x27, Plugin<&SETUP_PLUGINS::VexoFlashAction>},
    {1, AskSaveAndExit},
    {2, AskExitWithoutSaving},
    {9, ShowSaveAndResetDialog},
    {10, AskResetWithoutSaving},
    {3, AskSaveSetupValues},
    {4, AskLoadPreviousValues},
    {5, AskLoadOptimizedDefaults},
    {6, AskSaveUserDefaults},
    {7, AskRestoreUserDefaults},
    {0x28, Plugin<&SETUP_PLUGINS::OpenSecureErasePage>},
};

}  // namespace

constinit const std::span<const SETUP_HOT_KEY> gSetupHotKeyTable = kHotKeys;

void DispatchHotKey(const UI_KEY_RECORD& key) {
    const bool allowed = !gRun.ModalDialog || key.ScanCode == SCAN_F12;
    const auto row = std::ranges::find(gSetupHotKeyTable, key.ScanCode, &SETUP_HOT_KEY::ScanCode);
    if (allowed && row != gSetupHotKeyTable.end() && key.UnicodeChar == 0 && MatchKeyShiftState(key.KeyShiftState, 0)) {
        row->Handler();
    }
}

void OnEscKey() {
    if (OnAdvancedFrame()) {
        AskEscExit();
    } else if (gRun.ShownPage) {
        GoBack();
    }
}

void OnF1Key() {
    if (OnAdvancedFrame()) {
        ShowGeneralHelp();
    }
}

void OnF10Key() {
    gSetupPlugins.SaveVexoBootOrder();
    if (OnMainPage()) {
        ShowSaveAndResetDialog();
    }
}

void RunExitAction(UINT8 id) {
    const auto row = std::ranges::find(gExitActionTable, id, &EXIT_ACTION::Id);
    // The handlers show pages, which the text-mode forms cannot ask for outside a run.
    if (row != std::end(gExitActionTable) && gRun.ShownPage) {
        row->Handler();
    }
}
