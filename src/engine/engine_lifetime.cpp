#include "engine/engine_lifetime.h"

#include "engine/defaults.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/refresh_events.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/uefi/console.h"

namespace {

// From this depth of RunBootFlow on, an outer call is itself inside the text application.
constexpr UINT64 kDepthInsideTextForms = 3;

void ReleaseTextForms() {
    if (!gTextForms) {
        return;
    }
    if (gBootFlowDepth >= kDepthInsideTextForms) {
        gTextForms->Stop();
    } else {
        gTextForms->Destroy();
    }
}

// The default images start from every stored value, and the value cache reads them all again right after. No driver is
// called back in between, and the other drivers' storage costs an ExtractConfig each, so what the images read is what
// the cache gets.
EFI_STATUS LoadStoredValues() {
    const RepeatedStorageReads reads;
    if (const EFI_STATUS status = LoadDefaultImages(); EFI_ERROR(status)) {
        return status;
    }
    return BuildVariableCache(&gStdDefaults);
}

}  // namespace

EFI_STATUS LoadSetupData() {
    if (const EFI_STATUS status = LoadDynamicPages(); EFI_ERROR(status)) {
        return status;
    }
    const ScopeExit free_snapshot(FreeVariableSnapshot);
    BroadcastFormCallback(DRIVER_CALLBACK_FORM_OPEN);
    if (const EFI_STATUS status = LoadStoredValues(); EFI_ERROR(status)) {
        return status;
    }
    BroadcastFormCallback(DRIVER_CALLBACK_RETRIEVE);
    return EFI_SUCCESS;
}

EFI_STATUS ReleaseSetupEngine(EFI_STATUS status) {
    ReleaseTextForms();
    CloseRefreshEvents();
    BroadcastFormCallback(DRIVER_CALLBACK_FORM_CLOSE);
    gVariableCache.Clear();
    ResetDynamicPages();
    FreeGlyphWidthTable();
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut) {
        out->Reset(out, false);
        out->ClearScreen(out);
        out->EnableCursor(out, false);
    }
    return status;
}
