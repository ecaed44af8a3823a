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

#include <list>

namespace {

// One notification of the HII database, as it came.
struct PendingNotification {
    EFI_HII_HANDLE HiiHandle;
    EFI_HII_DATABASE_NOTIFY_TYPE Type;
};

std::list<PendingNotification> gPendingHiiNotifications;  // oldest first
std::vector<EFI_HANDLE> gNotifyHandles;

// A removal has been applied and its pages wait, marked removed, for the package list to come back.
bool gRemovedFormSetPending = false;
EFI_HII_HANDLE gRemovedPackageList = nullptr;

// The page shown when its formset was removed, to be opened again once the formset is back.
struct ReopenPage {
    EFI_HII_HANDLE HiiHandle;
    EFI_FORM_ID FormId;
};
std::optional<ReopenPage> gReopenPage;

const StateReset kReset([] {
    gPendingHiiNotifications = {};
    gNotifyHandles = {};
    gRemovedFormSetPending = false;
    gRemovedPackageList = nullptr;
    gReopenPage.reset();
});

EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                     EFI_HII_DATABASE_NOTIFY_TYPE type) {
    gPendingHiiNotifications.push_back({handle, type});
    return EFI_SUCCESS;
}

bool IsInTable(EFI_HII_HANDLE handle) {
    return FindFormSetEntry(handle) != nullptr;
}

using Node = std::list<PendingNotification>::iterator;

// Removes every node of the package list (of that type, when given) but `keep`.
void RemoveMatchingNotifications(EFI_HII_HANDLE handle, std::optional<EFI_HII_DATABASE_NOTIFY_TYPE> type, Node keep) {
    for (Node node = gPendingHiiNotifications.begin(); node != gPendingHiiNotifications.end();) {
        const bool matches = node != keep && node->HiiHandle == handle && (!type || node->Type == *type);
        node = matches ? gPendingHiiNotifications.erase(node) : std::next(node);
    }
}

std::optional<Node> FindOlder(Node node, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    for (Node older = node; older != gPendingHiiNotifications.begin();) {
        --older;
        if (older->HiiHandle == node->HiiHandle && older->Type == type) {
            return older;
        }
    }
    return std::nullopt;
}

// Of every run of changes to one package list, only what still matters is applied.
void CompactPendingHiiNotifications() {
    for (Node node = gPendingHiiNotifications.end(); node != gPendingHiiNotifications.begin();) {
        --node;
        if (node->Type != EFI_HII_DATABASE_NOTIFY_NEW_PACK) {
            RemoveMatchingNotifications(node->HiiHandle, node->Type, node);
        }
    }
    bool restart = true;
    while (restart) {
        restart = false;
        // Newest first; each step goes on with the node before the one it looked at.
        for (Node node = gPendingHiiNotifications.end(); !restart && node != gPendingHiiNotifications.begin();) {
            --node;
            if (node->Type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
                if (!IsInTable(node->HiiHandle)) {
                    // A NEW before it finds nothing to export when it is applied, and so leaves no trace.
                    node = gPendingHiiNotifications.erase(node);
                } else if (FindOlder(node, EFI_HII_DATABASE_NOTIFY_NEW_PACK)) {
                    RemoveMatchingNotifications(node->HiiHandle, std::nullopt, gPendingHiiNotifications.end());
                    restart = true;
                } else {
                    RemoveMatchingNotifications(node->HiiHandle, std::nullopt, node);
                }
            } else if (node->Type == EFI_HII_DATABASE_NOTIFY_ADD_PACK) {
                if (!IsInTable(node->HiiHandle)) {
                    node = gPendingHiiNotifications.erase(node);
                } else if (gRemovedFormSetPending && gRemovedPackageList) {
                    RemoveMatchingNotifications(gRemovedPackageList, std::nullopt, node);
                } else if (const std::optional<Node> removal = FindOlder(node, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK)) {
                    node = *removal;
                }
            }
        }
    }
}

// Drivers also change their forms from event callbacks.
std::vector<PendingNotification> TakePendingNotifications() {
    const ScopedTpl tpl(TPL_NOTIFY);
    CompactPendingHiiNotifications();
    std::vector<PendingNotification> nodes(gPendingHiiNotifications.begin(), gPendingHiiNotifications.end());
    gPendingHiiNotifications.clear();
    return nodes;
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
            if (page.PageId == gCurrentPageIndex) {
                gReopenPage = ReopenPage{handle, page.FormId};
            }
            if (gFormPresenter) {
                gFormPresenter->RetireTabPage(page);
            }
            RetirePage(page);
        }
    }
    gRemovedFormSetPending = true;
    gRemovedPackageList = handle;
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

bool ComesBack(const std::vector<PendingNotification>& nodes, size_t removal) {
    return std::any_of(nodes.begin() + removal + 1, nodes.end(), [&](const PendingNotification& node) {
        return node.HiiHandle == nodes[removal].HiiHandle && node.Type != EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
    });
}

void ShowChangedPages(const std::vector<PendingNotification>& changes) {
    gFormPresenter->BindPageRecords();
    for (size_t id = 1; id < gPageList.size(); ++id) {
        if (std::ranges::count(changes, gPageList[id].HiiHandle, &PendingNotification::HiiHandle) > 0) {
            gFormPresenter->BuildTabPages(id, id + 1);
        }
    }
    if (!gReopenPage) {
        return;
    }
    UINT16 reopened = gDefaultParentPage;
    for (size_t id = 1; id < gPageList.size(); ++id) {
        if (gPageList[id].HiiHandle == gReopenPage->HiiHandle && gPageList[id].FormId == gReopenPage->FormId) {
            reopened = static_cast<UINT16>(id);
            break;
        }
    }
    gReopenPage.reset();
    gFormPresenter->OpenTabPage(reopened);
}

}  // namespace

bool IsHiiUpdatePending() {
    return !gPendingHiiNotifications.empty();
}

void PurgeRemovedFormSets() {
    if (gRemovedFormSetPending && gRemovedPackageList) {
        gRemovedFormSetPending = false;
        gRemovedPackageList = nullptr;
    }
    PurgeRemovedPages();
}

void ApplyPendingHiiNotifications() {
    if (!IsHiiUpdatePending() || gInDriverCallback) {
        return;
    }
    const std::vector<PendingNotification> nodes = TakePendingNotifications();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const PendingNotification& node = nodes[i];
        if (node.Type != EFI_HII_DATABASE_NOTIFY_ADD_PACK && gRemovedFormSetPending) {
            PurgeRemovedFormSets();
        }
        if (node.Type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
            RemoveDynamicFormSet(node.HiiHandle);
            if (!ComesBack(nodes, i)) {
                ReleaseVarStores(node.HiiHandle);
            }
            continue;
        }
        // An update that came without its removal replaces the formset all the same.
        if (node.Type == EFI_HII_DATABASE_NOTIFY_ADD_PACK) {
            if (gRemovedFormSetPending && gRemovedPackageList != node.HiiHandle) {
                PurgeRemovedFormSets();
            }
            RemoveDynamicFormSet(node.HiiHandle);
        }
        if (!AddDynamicFormSet(node.HiiHandle)) {
            ReleaseVarStores(node.HiiHandle);
        }
        if (node.Type == EFI_HII_DATABASE_NOTIFY_ADD_PACK) {
            PurgeRemovedFormSets();
        }
    }
    ResolveRefTargets();
    PublishDynamicPageCount();
    if (gFormPresenter) {
        ShowChangedPages(nodes);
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
