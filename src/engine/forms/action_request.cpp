#include "engine/forms/action_request.h"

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

// The pages that the running request has walked, so that a link back or a second link to one page is not taken
// twice.
std::vector<UINT32> gVisitedPages;

const StateReset kResetVisited([] { gVisitedPages = {}; });

bool IsLink(const CONTROL_INFO& control) {
    return control.Type == CONTROL_TYPE_SUBMENU || control.Type == CONTROL_TYPE_SUBMENU_LINK;
}

size_t GetStorageWidth(const CONTROL_INFO& control) {
    if (control.Question.Code() == EFI_IFR_ORDERED_LIST_OP) {
        return GetOptionValueType(control).Width * control.Question.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    }
    return GetQuestionWidth(control.Question);
}

// The page's controls, or the error of looking them up. A page without controls has nothing to walk.
EFI_STATUS GetPageControls(size_t page_index, std::vector<CONTROL_INFO*>& controls) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    if (!page) {
        return EFI_INVALID_PARAMETER;
    }
    if (!page->Controls.empty() && !page->HiiHandle) {
        return EFI_NOT_FOUND;
    }
    controls = page->Controls;
    return EFI_SUCCESS;
}

// The control's cached bytes over its place in the stored variable, then the variable written back whole.
EFI_STATUS WriteControlVariable(const CONTROL_INFO& control, EFI_STATUS status) {
    const VARIABLE_INFO* variable = GetVariableRecord(control.VariableIndex);
    const size_t width = GetStorageWidth(control);
    if (!variable || width == 0) {
        return status;
    }
    const PoolBuffer stored = ReadVariableByIndex(control.VariableIndex);
    Bytes value(width);
    if (!stored ||
        EFI_ERROR(ReadCacheEntry(gVariableCache, control.VariableIndex, control.VarOffset, width, value.data())) ||
        !StoreBytes(stored.span(), control.VarOffset, value)) {
        return status;
    }
    if (variable->Has(kVariableNeverWritten)) {
        return status;
    }
    // Not WriteVariableByIndex, whose reload would drop the unsaved changes of other pages.
    return WriteVariableToStorage(control.VariableIndex, *variable, stored.span());
}

void ReloadControlVariable(const CONTROL_INFO& control) {
    const size_t width = GetStorageWidth(control);
    if (!control.HasStorage() || width == 0) {
        return;
    }
    const PoolBuffer stored = ReadVariableByIndex(control.VariableIndex);
    if (const std::optional<ByteSpan> value = Slice(stored.span(), control.VarOffset, width)) {
        StoreBytes(gVariableCache[control.VariableIndex], control.VarOffset, *value);
    }
}

void AskPresenter(void (FormPresenter::*request)()) {
    if (gFormPresenter) {
        (gFormPresenter->*request)();
    }
}

}  // namespace

void MarkPageVisited(size_t page_index) {
    gVisitedPages.push_back(static_cast<UINT32>(page_index));
}

bool IsPageVisited(size_t page_index) {
    return std::ranges::count(gVisitedPages, page_index) > 0;
}

namespace {

struct PAGE_WALK_FRAME {
    std::vector<CONTROL_INFO*> Controls;
    size_t Next = 0;
    EFI_STATUS Status = EFI_SUCCESS;
};

// Depth first, as the links lead, but on a stack of its own: a chain of linked pages is as long as a driver makes it.
// `before` sees each question before the walk follows it, `after` once the page it leads to is done (or at once).
// A page's status is what its last step gave, and a linked page's status becomes its parent's.
template <typename Before, typename After>
EFI_STATUS WalkLinkedPages(size_t first_page, Before before, After after) {
    std::vector<PAGE_WALK_FRAME> frames;
    const auto enter = [&frames](size_t page_index) {
        MarkPageVisited(page_index);
        PAGE_WALK_FRAME& frame = frames.emplace_back();
        frame.Status = GetPageControls(page_index, frame.Controls);
    };
    enter(first_page);
    while (true) {
        PAGE_WALK_FRAME& frame = frames.back();
        if (frame.Next == frame.Controls.size()) {
            const EFI_STATUS status = frame.Status;
            frames.pop_back();
            if (frames.empty()) {
                return status;
            }
            PAGE_WALK_FRAME& parent = frames.back();
            parent.Status = after(*parent.Controls[parent.Next], status);
            ++parent.Next;
            continue;
        }
        const CONTROL_INFO& control = *frame.Controls[frame.Next];
        if (!control.Question) {
            ++frame.Next;
        } else if (IsLink(control) && !IsPageVisited(control.DestPageId)) {
            frame.Status = before(control, frame.Status);
            enter(control.DestPageId);
        } else {
            frame.Status = after(control, before(control, frame.Status));
            ++frame.Next;
        }
    }
}

}  // namespace

EFI_STATUS WritePageVariables(size_t page_index) {
    return WalkLinkedPages(
        page_index,
        [](const CONTROL_INFO& control, EFI_STATUS status) {
            return IsLink(control) ? status : WriteControlVariable(control, status);
        },
        [](const CONTROL_INFO&, EFI_STATUS status) { return status; });
}

EFI_STATUS ReloadPageVariables(size_t page_index) {
    return WalkLinkedPages(
        page_index, [](const CONTROL_INFO&, EFI_STATUS status) { return status; },
        [](const CONTROL_INFO& control, EFI_STATUS status) {
            ReloadControlVariable(control);
            return status;
        });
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
    gVisitedPages.clear();
}
