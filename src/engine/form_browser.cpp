#include "engine/form_browser.h"

#include "engine/config_strings.h"
#include "engine/database/setup_database.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_changes.h"
#include "engine/forms/formset_table.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/modules/post_manager.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace {

struct DisplacedBrowser {
    EFI_HANDLE Handle = nullptr;
    EFI_FORM_BROWSER2_PROTOCOL* Interface = nullptr;
};
DisplacedBrowser gDisplaced;

const StateReset kReset([] { gDisplaced = {}; });

void UninstallOtherFormBrowser() {
    const std::vector<EFI_HANDLE> handles = LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
    if (handles.empty()) {
        return;
    }
    const DisplacedBrowser other{handles.front(), HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front())};
    if (!EFI_ERROR(UninstallProtocol(EFI_FORM_BROWSER2_PROTOCOL::kGuid, other.Interface, other.Handle))) {
        gDisplaced = other;
    }
}

void RefuseNestedSendForm() {
    if (const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        UINT8 button = kNoButton;
        post_manager->DisplayMsgBox(u"SendForm Unsupported",
                                    u"SendForm Not suppored Nestedly or from Valid Setup Context!", MSGBOX_TYPE_OK,
                                    &button);
    }
}

EFI_STATUS ShowSentForms() {
    if (!gVariableCache.Exists()) {
        FreeVariableSnapshot();
        BuildVariableCache();
    }
    const ApplicationTplScope application_level;
    gGraphicalSetup->FormatVersionStrings();
    if (gST->ConIn) {
        gST->ConIn->Reset(gST->ConIn, false);
    }
    ClosePostKeyTimer();
    // Setup clears the request, which the power-on flow has yet to see. The caller goes on in its own state: left at
    // the setup's, the popups of a boot that follows would restore a setup screen that has gone.
    const ScopedValue keep_request(gEnterSetup, gEnterSetup);
    const ScopedValue keep_state(gPostState, gPostState);
    return gGraphicalSetup->EnterGraphicalSetup();
}

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, UINTN handle_count,
                           const EFI_GUID* formset, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST*) {
    if (gTextForms || gSetupRunning) {
        RefuseNestedSendForm();
        return EFI_UNSUPPORTED;
    }
    if (!handles || handle_count == 0) {
        return EFI_INVALID_PARAMETER;
    }
    if (gTextScreen) {
        gTextScreen->EnsurePostScreen();
    }
    std::vector<EFI_HII_HANDLE> with_forms(handles, handles + handle_count);
    std::erase_if(with_forms, [](EFI_HII_HANDLE handle) { return !ExportFormPackage(handle); });
    if (with_forms.empty()) {
        return EFI_NOT_FOUND;
    }
    if (!gGraphicalSetup) {
        return EFI_UNSUPPORTED;
    }

    const ScopedValue sent_handles(gSendFormHandles, std::move(with_forms));
    const ScopedValue sent_formset(gSendFormFormSetGuid, formset ? std::optional(*formset) : std::nullopt);
    const EFI_STATUS status = ShowSentForms();
    DropPendingHiiNotifications();
    FreeVariableSnapshot();
    return status;
}

// Several formsets may declare the same buffer storage; the calling driver's own record wins.
UINT32 FindBufferVariable(const EFI_GUID& guid, std::u16string_view name) {
    UINT32 found = kNoVariable;
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        const VARIABLE_INFO& variable = gVariableList[index];
        if (variable.Guid != guid || variable.Name != name || variable.Has(kVariableEfiVarStore | kVariableNameValue)) {
            continue;
        }
        found = index;
        if (variable.HiiHandle == CurrentCallbackContext().HiiHandle) {
            break;
        }
    }
    return found;
}

// A driver asks for the size of its data and then for the data, at each of its questions, and the routing's answer
// depends on nothing but the bytes: its echo of the header, which could differ, is cut off. So the last is kept.
struct RetrievedData {
    UINT32 Index = kNoVariable;
    EFI_HII_HANDLE HiiHandle = nullptr;
    Bytes Value;
    std::u16string Answer;
};
RetrievedData gRetrieved;

const StateReset kResetRetrieved([] { gRetrieved = {}; });

EFI_STATUS ReturnAnswer(std::u16string_view answer, UINTN& size, CHAR16* results) {
    const size_t units = answer.size() + 1;
    if (std::exchange(size, units * sizeof(CHAR16)) < units * sizeof(CHAR16)) {
        return EFI_BUFFER_TOO_SMALL;
    }
    CopyToField({results, units}, answer);
    return EFI_SUCCESS;
}

EFI_STATUS RetrieveBrowserData(UINT32 index, const VARIABLE_INFO& variable, ByteSpan value, UINTN& size,
                               CHAR16* results) {
    if (gRetrieved.Index == index && gRetrieved.HiiHandle == variable.HiiHandle &&
        std::ranges::equal(gRetrieved.Value, value)) {
        return ReturnAnswer(gRetrieved.Answer, size, results);
    }
    std::u16string header;
    if (const EFI_STATUS status = BuildConfigHeader(variable, header); EFI_ERROR(status)) {
        return status;
    }
    header += u'&';
    const std::u16string request = header + FormatConfigRange(0, value.size());
    CHAR16* text = nullptr;
    const CHAR16* progress = nullptr;
    const EFI_STATUS status = gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request.c_str(), value.data(),
                                                               value.size(), &text, &progress);
    if (EFI_ERROR(status)) {
        return status;
    }
    const PoolPtr<CHAR16> config(text);
    std::u16string_view answer = ViewOf(text);
    answer.remove_prefix(std::min(header.size(), answer.size()));
    gRetrieved = {
        .Index = index, .HiiHandle = variable.HiiHandle, .Value = ToBytes(value), .Answer = std::u16string(answer)};
    return ReturnAnswer(answer, size, results);
}

EFI_STATUS SetBrowserData(UINT32 index, MutableByteSpan value, std::u16string_view config) {
    if (const EFI_STATUS status = ApplyConfigElements(config, value); EFI_ERROR(status)) {
        return status;
    }
    if (index == VARIABLE_INDEX_LEGACY_DEV_ORDER && !(gBootOrders && gBootOrders->HasSelectedLegacyGroup())) {
        return EFI_SUCCESS;
    }
    return ReplaceCachedVariable(index, value);
}

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size, CHAR16* results, BOOLEAN retrieve,
                                  const EFI_GUID* guid, const CHAR16* name) {
    if (!gInFormBroadcast && !gInDriverCallback) {
        return EFI_UNSUPPORTED;
    }
    if (!size || (*size != 0 && !results)) {
        return EFI_INVALID_PARAMETER;
    }
    const UINT32 index = !guid  ? CurrentCallbackContext().VariableIndex
                         : name ? FindBufferVariable(*guid, name)
                                : kNoVariable;
    const VARIABLE_INFO* variable = GetVariableRecord(index);
    if (!variable) {
        return EFI_NOT_FOUND;
    }
    if (variable->Has(kVariableEfiVarStore)) {
        return EFI_INVALID_PARAMETER;
    }
    if (variable->Has(kVariableNameValue)) {
        return EFI_UNSUPPORTED;
    }
    Bytes value = ToBytes(gVariableCache[index]);
    if (value.empty()) {
        return EFI_NOT_FOUND;
    }
    // Of storage that could not be read, the cache holds only as much as its defaults and edits have reached.
    if (!IsNvramVariable(index, *variable)) {
        value.resize(std::max<size_t>(value.size(), variable->Size));
    }
    return retrieve ? RetrieveBrowserData(index, *variable, value, *size, results)
                    : SetBrowserData(index, value, ViewOf(results));
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2 = {SendForm, BrowserCallback};

EFI_STATUS InstallFormBrowser(EFI_HANDLE handle) {
    UninstallOtherFormBrowser();
    return InstallProtocol(&gFormBrowser2, &handle);
}

void UninstallFormBrowser(EFI_HANDLE handle) {
    UninstallProtocol(EFI_FORM_BROWSER2_PROTOCOL::kGuid, &gFormBrowser2, handle);
    auto [old_handle, other] = std::exchange(gDisplaced, {});
    // A handle ceases to exist with its last protocol.
    if (other && EFI_ERROR(InstallProtocol(other, &old_handle))) {
        InstallProtocol(other);
    }
}
