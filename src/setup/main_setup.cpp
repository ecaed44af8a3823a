#include "setup/main_setup.h"

#include "boot/post/restart_markers.h"
#include "boot/services/setup_services.h"
#include "engine/database/setup_database.h"
#include "engine/engine_lifetime.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "platform/setup_bytes.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "setup/graphical_setup.h"
#include "setup/page_display.h"
#include "setup/pages/advanced_frame.h"
#include "setup/plugins.h"
#include "ui/render/compositor.h"

namespace {

// In "Setup": non-zero starts in VEXO Mode.

// Outlasts the run's pages, which refer to the engine's records.
bool gEngineSetupLoaded = false;
const StateReset kReset([] { gEngineSetupLoaded = false; });

struct Session {
    VariableImage EntryValues;
    std::string SavedLanguage;
};

Session& GetSession() {
    return gRun.State<Session>();
}

void ClearResetRequest() {
    if (const std::optional<UINT32> index = FindVariableByVarStoreId()) {
        const UINT16 none = 0;
        SetCachedValue(*index, 0, sizeof(none), &none);
    }
}

EFI_STATUS LoadMainSetup() {
    gEnterSetup = false;
    SetSetupVideoMode();
    if (const EFI_STATUS status = LoadSetupData(); EFI_ERROR(status)) {
        return status;
    }
    gEngineSetupLoaded = true;
    KeepSessionLanguage();
    InvokeHook(HOOK_SETUP_DATA_LOADED);
    InvokeHook(HOOK_SETUP_DATA_LOADED_LATE);
    ClearResetRequest();
    AddEntryValuesOfNewVariables();
    Trace("setup: engine loaded");

    gSetupPlugins.PrepareBoardTools();
    gSetupPlugins.PrepareVexoMode();
    InitAdvancedFrame();
    gSetupPlugins.LoadPinlist();
    Trace("setup: pages built");
    return EFI_SUCCESS;
}

bool StartsInVexoMode() {
    const std::span<UINT8> setup = FindCachedVariable(kSetupVariable.Name, kSetupGuid, kSetupStartInVexoMode + 1);
    return !setup.empty() && setup[kSetupStartInVexoMode] != 0;
}

// Clears a marker that is set, so that its tool opens only once: with the attributes it had, or with `attributes`.
bool TakeMarker(const VariableId& marker, std::optional<UINT32> attributes = std::nullopt) {
    UINT32 found = 0;
    if (ReadVariableAs<UINT8>(marker, &found).value_or(0) == 0) {
        return false;
    }
    WriteVariableAs<UINT8>(marker, attributes.value_or(found), 0);
    return true;
}

void SwitchLanguage(const std::string& code) {
    if (!code.empty() && code != gCachedLanguage) {
        gCachedLanguage = code;
        RefreshAllPages();
    }
}

}  // namespace

EFI_STATUS StartMainSetup() {
    ShowBlankPage();
    if (const EFI_STATUS status = gEngineSetupLoaded ? EFI_SUCCESS : LoadMainSetup(); EFI_ERROR(status)) {
        return status;
    }
    if (!ShowStartTab()) {
        return EFI_NOT_FOUND;
    }
    if (StartsInVexoMode()) {
        gSetupPlugins.SwitchToVexoMode();
    }
    if (TakeMarker(kWizardRaidMarker)) {
        gSetupPlugins.OpenRaidWizard();
    }
    if (TakeMarker(kSecureEraseMarker, kPersistentRuntime)) {
        gSetupPlugins.ResumeSecureErase();
    }
    Trace("setup: start page built");
    CCompositor::GetInstance().TraceNextFrame("setup");
    return EFI_SUCCESS;
}

void ReleaseMainSetup() {
    if (std::exchange(gEngineSetupLoaded, false)) {
        ReleaseSetupEngine();
    }
}

const VariableImage& GetEntryValues() {
    return GetSession().EntryValues;
}

void AddEntryValuesOfNewVariables() {
    VariableImage& values = GetSession().EntryValues;
    const UINT32 known = values.Count();
    values.Resize(gVariableCache.Count());
    for (UINT32 index = known; index < values.Count(); ++index) {
        values.Set(index, gVariableCache[index]);
    }
}

void AdoptCachedLanguage() {
    SwitchLanguage(LoadString8(gVariableCache[VARIABLE_INDEX_LANGUAGE]));
}

void KeepSessionLanguage() {
    GetSession().SavedLanguage = GetCurrentLanguage();
}

void DiscardSessionState() {
    gSetupPlugins.CloseInputPanel();
    SwitchLanguage(GetSession().SavedLanguage);
}
