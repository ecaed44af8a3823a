#include "engine/exit_actions.h"

#include <algorithm>

#include "engine/config_strings.h"
#include "engine/confirm_record.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/delegates.h"
#include "engine/engine_lifetime.h"
#include "engine/engine_state.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/hooks.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "platform/modules/post_manager.h"
#include "platform/modules/setup_notifications.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"

bool gExitAfterSave = false;
bool gResetOnExit = false;

namespace {

constexpr UINT32 kNeverDefaulted[] = {
    VARIABLE_INDEX_LANGUAGE,
    VARIABLE_INDEX_USER_DEFAULTS,
    VARIABLE_INDEX_SECOND_PASSWORD,
    VARIABLE_INDEX_DELETE_BOOT_OPTION,
    VARIABLE_INDEX_ADD_BOOT_OPTION,
    VARIABLE_INDEX_LEGACY_GROUP_COUNT,
    VARIABLE_INDEX_LEGACY_DEVICE_COUNT,
    VARIABLE_INDEX_ADD_DRIVER_OPTION,
    VARIABLE_INDEX_DELETE_DRIVER_OPTION,
};

const StateReset kReset([] {
    gExitAfterSave = false;
    gResetOnExit = false;
});

bool IsConfirmed(const CONFIRM_RECORD* question) {
    return !question || (gTextScreen && gTextScreen->Confirm(*question));
}

void PublishSelectedLegacyGroup() {
    if (gBootOrders) {
        gBootOrders->PublishSelectedLegacyGroup();
    }
}

// True when the question's driver has settled the default itself, or must not be asked about it.
bool LetDriverDefault(const CONTROL_INFO& control) {
    return control.IsInteractive() &&
           (control.QuestionId == kUnsolicitedQuestionId ||
            InvokeDriverCallback(control, DRIVER_CALLBACK_DEFAULT_STANDARD) != EFI_UNSUPPORTED);
}

void LoadDefaultOrder(UINT32 index, ByteSpan default_order) {
    Bytes order = ToBytes(default_order);
    if (index == VARIABLE_INDEX_LEGACY_DEV_ORDER && gBootOrders) {
        gBootOrders->SyncLegacyDevOrderWithBootOrder(order);
        gBootOrders->ShowDisabledSlots(index, order);
    }
    gVariableCache.Set(index, order);
}

void LoadControlDefault(const VariableImage& image, const CONTROL_INFO& control) {
    // The image holds the passwords as they were when setup opened.
    if (!control.Question || control.Type == CONTROL_TYPE_PASSWORD || LetDriverDefault(control)) {
        return;
    }
    const UINT32 index = control.VariableIndex;
    const std::optional<ByteSpan> value = Slice(image[index], control.VarOffset, GetControlValueWidth(control));
    if (!value || value->empty() || control.Has(kControlDefaultByExpression) ||
        std::ranges::count(kNeverDefaulted, index) != 0) {
        return;
    }
    if (IsOrderVariable(index)) {
        LoadDefaultOrder(index, image[index]);
    } else {
        WriteCacheEntry(gVariableCache, index, control.VarOffset, value->size(), value->data());
    }
}

void RequestPlatformReset() {
    if (const std::optional<UINT32> index = FindVariableByVarStoreId()) {
        const UINT16 requested = 1;
        SetCachedValue(*index, 0, sizeof(requested), &requested);
    }
}

// Judges a write that the variable's storage has refused.
bool LosesChange(UINT32 index, ByteSpan value) {
    const PoolBuffer stored = ReadVariableByIndex(index);
    if (stored || IsNvramVariable(index, gVariableList[index])) {
        // Forms also show read-only variables, which refuse even the value that they hold.
        return !Equal(stored.span(), value);
    }
    // A driver that neither gives nor takes its data would fail every later save too. Its page showed the defaults
    // and goes back to them, so that a change made there is reported once.
    gVariableCache.Set(index, gStdDefaults[index]);
    return !Equal(gStdDefaults[index], value);
}

EFI_STATUS SaveVariable(UINT32 index) {
    Bytes value = ToBytes(gVariableCache[index]);
    if (IsOrderVariable(index) && gBootOrders) {
        const EFI_STATUS status = gBootOrders->Save(index, value);
        gVariableCache.Set(index, value);
        return status;
    }
    if (value.empty()) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = WriteVariableByIndex(index, value);
    if (!EFI_ERROR(status) || !LosesChange(index, value)) {
        return EFI_SUCCESS;
    }
    Trace("Setup: saving %s failed: %r", gVariableList[index].Name, status);
    return status;
}

EFI_STATUS WriteAllVariables() {
    SignalGuid(kBeforeSaveGuid);
    if (gResetOnExit) {
        RequestPlatformReset();
    }
    EFI_STATUS first_failure = EFI_SUCCESS;
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        const EFI_STATUS status = SaveVariable(index);
        if (EFI_ERROR(status) && !EFI_ERROR(first_failure)) {
            // EFI_ABORTED would tell the caller that the user has been informed.
            first_failure = status == EFI_ABORTED ? EFI_DEVICE_ERROR : status;
        }
    }
    FreeVariableSnapshot();
    gStoredLanguage = ToBytes(ReadVariableByIndex(VARIABLE_INDEX_LANGUAGE).span());
    InvokeHook(HOOK_AFTER_SAVE);
    SignalGuid(kAfterSaveGuid);
    return first_failure;
}

void ShowSaveFailure(EFI_STATUS status) {
    if (const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        UINT8 button = kNoButton;
        post_manager->DisplayMsgBox(GetEngineString(kStrError).c_str(), DescribeSaveFailure(status).c_str(),
                                    MSGBOX_TYPE_OK, &button);
    }
}

}  // namespace

EFI_STATUS LoadPreviousValues(bool confirm) {
    if (!IsConfirmed(confirm ? &kConfirmLoadPreviousValues : nullptr)) {
        return EFI_ABORTED;
    }
    if (gBootOrders) {
        gBootOrders->RestoreDeletedOptions();
    }
    FreeVariableSnapshot();
    // A variable that was never stored had its default when setup opened.
    const EFI_STATUS status = BuildVariableCache(&gStdDefaults);

    // A change of language did not wait for a save, so it has to be taken back in storage.
    if (!gStoredLanguage.empty()) {
        WriteVariableByIndex(VARIABLE_INDEX_LANGUAGE, gStoredLanguage);
        gCachedLanguage = LoadString8(gStoredLanguage);
    }
    InvokeHook(HOOK_AFTER_LOAD_PREVIOUS_VALUES);
    PublishSelectedLegacyGroup();
    gResetOnExit = gResetOnExit && gExitAfterSave;
    BroadcastFormCallback(DRIVER_CALLBACK_RETRIEVE);
    SignalGuid(kPreviousValuesLoadedGuid);
    return status;
}

void LoadDefaults(const VariableImage& image, const CONFIRM_RECORD* confirm) {
    if (!IsConfirmed(confirm)) {
        return;
    }
    {
        const ScopedValue in_broadcast(gInFormBroadcast, true);
        // By index: a driver's callback may change the pages.
        for (size_t page = 0; page < gPageList.size(); ++page) {
            for (size_t position = 0; gPageList[page].HiiHandle && position < GetPageControlCount(page); ++position) {
                LoadControlDefault(image, *GetPageControl(page, position));
            }
        }
        SignalGuid(kDefaultsLoadedGuid);
    }
    PublishSelectedLegacyGroup();
    gResetOnExit = true;
    InvokeHook(HOOK_AFTER_LOAD_DEFAULTS);
}

EFI_STATUS SaveAllVariables() {
    return CheckNoSubmitIf() ? EFI_ABORTED : WriteAllVariables();
}

std::u16string DescribeSaveFailure(EFI_STATUS status) {
    return Format(GetEngineString(kStrSaveFailed), status);
}

bool SaveChanges(const CONFIRM_RECORD* confirm) {
    if (!IsConfirmed(confirm) || CheckNoSubmitIf() || (gTextForms && gTextForms->CurrentPageIsInconsistent())) {
        return false;
    }
    const EFI_STATUS status = WriteAllVariables();
    if (EFI_ERROR(status)) {
        ShowSaveFailure(status);
    }
    return !EFI_ERROR(status);
}

bool SaveAndReset() {
    if (!SaveChanges(&kConfirmSaveAndReset)) {
        return false;
    }
    gExitAfterSave = true;
    gResetOnExit = true;
    return true;
}

bool DiscardAndExit() {
    if (!IsConfirmed(&kConfirmExitWithoutSaving)) {
        return false;
    }
    LoadPreviousValues();
    gExitAfterSave = false;
    return true;
}

EFI_STATUS ExtendEngineVariable() {
    constexpr UINT32 kIndex = VARIABLE_INDEX_QORVYN_SETUP;
    if (const EFI_STATUS status = LoadSetupData(); EFI_ERROR(status)) {
        return status;
    }
    if (ReadVariableByIndex(kIndex).size() < sizeof(QORVYN_SETUP)) {
        QORVYN_SETUP record;
        gVariableCache.Read(kIndex, 0, MutableBytesOf(record));
        if (const EFI_STATUS status = WriteVariableByIndex(kIndex, BytesOf(record)); EFI_ERROR(status)) {
            return status;
        }
        ReplaceCacheEntry(gStdDefaults, kIndex);
        ReplaceCacheEntry(gMfgDefaults, kIndex);
    }
    return EFI_SUCCESS;
}
