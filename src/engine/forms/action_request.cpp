#include "engine/forms/action_request.h"

#include <map>

#include "engine/config_strings.h"
#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/form_presenter.h"
#include "engine/forms/question.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"

FormPresenter* gFormPresenter = nullptr;

namespace {

const StateReset kReset([] { gFormPresenter = nullptr; });

struct Field {
    size_t Offset;
    size_t Width;
};

// Where the questions of a page and of the pages reachable from it lie, by variable, so that each variable is read
// and written once.
std::map<UINT32, std::vector<Field>> CollectFields(size_t first_page) {
    std::map<UINT32, std::vector<Field>> fields;
    std::vector<bool> visited(gPageList.size());
    std::vector<size_t> pending = {first_page};
    while (!pending.empty()) {
        const size_t page = pending.back();
        pending.pop_back();
        if (page >= visited.size() || visited[page]) {
            continue;
        }
        visited[page] = true;
        for (size_t position = 0; const CONTROL_INFO* control = GetPageControl(page, position); ++position) {
            if (control->Type == CONTROL_TYPE_SUBMENU || control->Type == CONTROL_TYPE_SUBMENU_LINK) {
                pending.push_back(control->DestPageId);
            } else if (const size_t width = GetControlValueWidth(*control); control->HasStorage() && width != 0) {
                fields[control->VariableIndex].push_back({control->VarOffset, width});
            }
        }
    }
    return fields;
}

void CopyFields(const std::vector<Field>& fields, ByteSpan from, MutableByteSpan to) {
    for (const Field& field : fields) {
        if (const std::optional<ByteSpan> value = Slice(from, field.Offset, field.Width)) {
            StoreBytes(to, field.Offset, *value);
        }
    }
}

void AskPresenter(void (FormPresenter::*request)()) {
    if (gFormPresenter) {
        (gFormPresenter->*request)();
    }
}

}  // namespace

EFI_STATUS WritePageVariables(size_t page_index) {
    EFI_STATUS status = GetPageRecord(page_index) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    for (const auto& [index, fields] : CollectFields(page_index)) {
        const VARIABLE_INFO* variable = GetVariableRecord(index);
        if (!variable || variable->Has(kVariableNeverWritten)) {
            continue;
        }
        if (const PoolBuffer stored = ReadVariableByIndex(index)) {
            CopyFields(fields, gVariableCache[index], stored.span());
            // Not WriteVariableByIndex, whose reload would drop the unsaved changes of other pages.
            status = WriteVariableToStorage(index, *variable, stored.span());
        }
    }
    return status;
}

EFI_STATUS ReloadPageVariables(size_t page_index) {
    for (const auto& [index, fields] : CollectFields(page_index)) {
        const PoolBuffer stored = ReadVariableByIndex(index);
        CopyFields(fields, stored.span(), gVariableCache[index]);
    }
    return GetPageRecord(page_index) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

void ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
    switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
        AskPresenter(&FormPresenter::AskResetWithoutSaving);
        break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
        AskPresenter(&FormPresenter::AskSaveAndExit);
        break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
        AskPresenter(&FormPresenter::AskExitWithoutSaving);
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
        WritePageVariables(gCurrentPageIndex);
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
        gDiscardRequested = true;
        ReloadPageVariables(gCurrentPageIndex);
        break;
    default:
        break;
    }
    if (request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
        request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT) {
        AskPresenter(&FormPresenter::LeaveEnginePage);
    }
}
