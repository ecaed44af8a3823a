#include "engine/forms/formset_changes.h"

#include "engine/database/page_store.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/engine_state.h"
#include "engine/forms/cross_references.h"
#include "engine/forms/form_presenter.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/varstores.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

// All that matters of any run of notifications for one package list is whether it ends with forms in the database.
// The forms are exported when the change is applied, which makes them the newest.
struct PendingChange {
    EFI_HII_HANDLE HiiHandle;
    bool HasForms;
};

std::vector<PendingChange> gPendingHiiNotifications;  // oldest first, one for each package list
std::vector<EFI_HANDLE> gNotifyHandles;

const StateReset kReset([] {
    gPendingHiiNotifications = {};
    gNotifyHandles = {};
});

EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type) {
    const bool has_forms = type != EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
    const auto queued = std::ranges::find(gPendingHiiNotifications, handle, &PendingChange::HiiHandle);
    if (queued != gPendingHiiNotifications.end()) {
        queued->HasForms = has_forms;
    } else {
        gPendingHiiNotifications.push_back({handle, has_forms});
    }
    return EFI_SUCCESS;
}

// Drivers also change their forms from event callbacks.
std::vector<PendingChange> TakePendingChanges() {
    const ScopedTpl tpl(TPL_NOTIFY);
    return std::exchange(gPendingHiiNotifications, {});
}

void RemoveDynamicFormSet(EFI_HII_HANDLE handle) {
    const FORMSET_ENTRY* entry = FindFormSetEntry(handle);
    if (!entry) {
        return;
    }
    gDynamicPageCount -= entry->Counted;
    std::erase_if(gFormSetTable, [&](const FORMSET_ENTRY& other) { return other.HiiHandle == handle; });
    CloseRefreshEvents(handle);
    for (PAGE_INFO& page : gPageList) {
        if (page.HiiHandle == handle) {
            if (gFormPresenter) {
                gFormPresenter->RetireTabPage(page);
            }
            RetirePage(page);
        }
    }
}

void GrowValueCaches(EFI_HII_HANDLE handle, UINT32 old_count) {
    for (UINT32 index = old_count; index < gVariableCache.Count(); ++index) {
        ReplaceCacheEntry(gVariableCache, index);
        gStdDefaults.Set(index, gVariableCache[index]);
        gMfgDefaults.Set(index, gVariableCache[index]);
    }
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle == handle) {
            ApplyPageControlDefaults(page, old_count);
        }
    }
}

bool AddDynamicFormSet(EFI_HII_HANDLE handle) {
    std::optional<FORMSET_ENTRY> entry = ReadFormSetEntry(handle);
    if (!entry) {
        return false;
    }
    const auto old_count = static_cast<UINT32>(gVariableList.size());
    {
        // Refresh events must not meet the lists while they grow.
        const ScopedTpl tpl(std::max(CurrentTpl(), EFI_TPL{TPL_CALLBACK}));
        ParseFormSetIntoDatabase(gFormSetTable.emplace_back(std::move(*entry)));
    }
    GrowValueCaches(handle, old_count);
    return true;
}

void ShowChangedPages(const std::vector<PendingChange>& changes, bool shown_page_changed) {
    gFormPresenter->BindPageRecords();
    for (size_t id = 1; id < gPageList.size(); ++id) {
        if (std::ranges::count(changes, gPageList[id].HiiHandle, &PendingChange::HiiHandle) > 0) {
            gFormPresenter->BuildTabPages(id, id + 1);
        }
    }
    if (shown_page_changed) {
        gFormPresenter->OpenTabPage(gPageList[gCurrentPageIndex].HiiHandle ? gCurrentPageIndex : gDefaultParentPage);
    }
}

}  // namespace

bool IsHiiUpdatePending() {
    return !gPendingHiiNotifications.empty();
}

void ApplyPendingHiiNotifications() {
    if (!IsHiiUpdatePending() || gInDriverCallback) {
        return;
    }
    const std::vector<PendingChange> changes = TakePendingChanges();
    const PAGE_INFO* shown = GetPageRecord(gCurrentPageIndex);
    const bool shown_page_changed =
        shown && std::ranges::count(changes, shown->HiiHandle, &PendingChange::HiiHandle) > 0;

    // All removals come first, so that a formset that returns under a new handle finds its old pages.
    for (const PendingChange& change : changes) {
        RemoveDynamicFormSet(change.HiiHandle);
        if (!change.HasForms) {
            ReleaseVarStores(change.HiiHandle);
        }
    }
    for (const PendingChange& change : changes) {
        if (change.HasForms && !AddDynamicFormSet(change.HiiHandle)) {
            ReleaseVarStores(change.HiiHandle);
        }
    }
    ResolveRefTargets();
    PublishDynamicPageCount();
    if (gFormPresenter) {
        ShowChangedPages(changes, shown_page_changed);
    }
}

void DropPendingHiiNotifications() {
    gPendingHiiNotifications.clear();
}

EFI_STATUS RegisterHiiNotifications() {
    if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) {
        return status;
    }
    for (const EFI_HII_DATABASE_NOTIFY_TYPE type :
         {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
        EFI_HANDLE registration = nullptr;
        const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr,
                                                                      OnHiiPackageNotify, type, &registration);
        if (EFI_ERROR(status)) {
            return status;
        }
        gNotifyHandles.push_back(registration);
    }
    return EFI_SUCCESS;
}

void UnregisterHiiNotifications() {
    for (EFI_HANDLE registration : std::exchange(gNotifyHandles, {})) {
        gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, registration);
    }
}
