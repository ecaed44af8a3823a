// The pages and tools that the core of the graphical setup opens or consults. The driver fills the table.
#pragma once

#include <optional>
#include <vector>

#include "platform/modules/setup_services.h"
#include "setup/items/item.h"
#include "setup/plug.h"
#include "ui/toolkit_host.h"

struct CONTROL_INFO;

struct SETUP_PLUGINS {
    // The start page becomes the current page. Without one, leaving the Advanced frame ends setup.
    Plug<void()> ShowStartPage;
    Plug<EFI_STATUS()> SaveStartPageLayout;

    // VEXO Mode. Its page, gRun.VexoModePage, is built when it is first shown.
    Plug<void()> PrepareVexoMode;
    Plug<void()> SwitchToVexoMode;
    Plug<void()> SwitchToAdvancedMode;
    // Puts a dragged boot order into the cache.
    Plug<void()> SaveVexoBootOrder;
    // While it is the current page: hands its OC mode and boot order over before a save, and follows loaded defaults.
    Plug<void()> CommitVexoMode;
    Plug<void()> ReloadVexoMode;

    // Favourites. LoadPinlist installs the default ones where they are due.
    Plug<void()> LoadPinlist;
    Plug<EFI_STATUS()> SavePinFav;
    Plug<void()> OpenPinlistPage;
    Plug<std::vector<CONTROL_INFO*>()> GetFavourites;

    Plug<void()> OpenSearchPage;
    Plug<void()> OpenDateTimeDialog;
    // Each opens under the header button that it is given.
    Plug<void(const SETUP_ITEM&)> ShowLanguagePopup;
    Plug<void(const SETUP_ITEM&)> ShowLedPopup;

    // The on-screen input panel: its button, the toolkit's four requests, its part in a page switch, and its end.
    Plug<void()> ToggleInputPanel;
    Plug<void(std::optional<UI_INPUT_MODE>)> ShowInputPanelForEdit;
    Plug<void()> HideInputPanel;
    Plug<bool()> IsInputPanelPressed;
    Plug<bool(int x, int y)> InputPanelHitTest;
    Plug<void(const SETUP_ITEM& shown)> ArrangeInputPanel;
    Plug<void()> CloseInputPanel;

    // Once a run, when the engine's values have been loaded: fan profiles, storage texts, processor values.
    Plug<void()> PrepareBoardTools;
    // After the defaults or the stored values were loaded.
    Plug<void()> SaveOcModeState;

    Plug<void()> OpenSorelFanPage;
    Plug<void()> OpenTuningWizard;
    Plug<void()> OpenRaidWizard;  // The wizard on its RAID tab, after the reset that it asked for.
    Plug<void()> ScreenCaptureHotKey;
    Plug<void()> OpenSecureErasePage;
    Plug<void()> ResumeSecureErase;  // After the reset that it asked for.
    Plug<EFI_STATUS(USER_PROFILE_SERIALIZER)> RunUserProfile;
    // Appends the slot groups to the list of the graphics-card page.
    Plug<void(SETUP_ITEM& list)> BuildGpuSurveyPage;

    Plug<void()> RunVexoFlash;     // At the start of a run.
    Plug<void()> VexoFlashAction;  // From the exit menu.
};

extern SETUP_PLUGINS gSetupPlugins;
