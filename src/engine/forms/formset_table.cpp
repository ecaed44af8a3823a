#include "engine/forms/formset_table.h"

#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/forms/conditions.h"
#include "engine/forms/cross_references.h"
#include "engine/forms/formset_changes.h"
#include "engine/forms/ifr_parser.h"
#include "engine/forms/precompiled_pages.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/varstores.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/pages.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/variables.h"

std::vector<FORMSET_ENTRY> gFormSetTable;
UINT64 gDynamicPageCount = 0;
UINT16 gDefaultParentPage = 0;
std::vector<EFI_HII_HANDLE> gSendFormHandles;
std::optional<EFI_GUID> gSendFormFormSetGuid;

namespace {

constexpr VariableId kDynamicPageCount{u"DynamicPageCount", Guid("B63BF800-F267-4F55-9217-E97FB3B69846")};

const StateReset kReset([] {
    gFormSetTable = {};
    gDynamicPageCount = 0;
    gDefaultParentPage = 0;
    gSendFormHandles = {};
    gSendFormFormSetGuid.reset();
});

// In pages: the board's package list, which holds its strings in every language, takes hundreds of KB, and at that
// size the firmware's pool costs far more to hand out and take back.
class ExportedPackageList {
public:
    explicit ExportedPackageList(EFI_HII_HANDLE handle) {
        // A null handle would export the whole database.
        if (!handle || EFI_ERROR(LocateHiiProtocols())) {
            return;
        }
        const auto query = [&] {
            return gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size_,
                                                    reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(buffer_.data()));
        };
        EFI_STATUS status = query();
        while (status == EFI_BUFFER_TOO_SMALL && size_ > buffer_.size()) {
            buffer_ = PageBuffer::Allocate(size_);
            status = buffer_ ? query() : EFI_OUT_OF_RESOURCES;
        }
        if (EFI_ERROR(status) || size_ > buffer_.size()) {
            buffer_ = {};
            size_ = 0;
        }
    }

    ByteSpan span() const { return ByteSpan(buffer_.span()).first(size_); }

private:
    PageBuffer buffer_;
    UINTN size_ = 0;
};

std::vector<EFI_HII_HANDLE> ListPackageLists(UINT8 package_type) {
    PoolBuffer handles;
    if (!EFI_ERROR(LocateHiiProtocols())) {
        QueryIntoBuffer(handles, [&](UINTN* size, UINT8* buffer) {
            return gHiiDatabase->ListPackageLists(gHiiDatabase, package_type, nullptr, size,
                                                  reinterpret_cast<EFI_HII_HANDLE*>(buffer));
        });
    }
    return LoadArray<EFI_HII_HANDLE>(handles.span());
}

void GetFormSetClass(FORMSET_ENTRY& entry) {
    for (const IfrOpcode& opcode : entry.FormSet.Scope()) {
        const auto extension = opcode.As<EFI_IFR_GUID_CLASS>();
        if (opcode.Code() == EFI_IFR_GUID_OP && extension.ExtendOpCode == EFI_IFR_GUID_CLASS::kClass) {
            entry.Class = extension.Value;
        } else if (opcode.Code() == EFI_IFR_GUID_OP && extension.ExtendOpCode == EFI_IFR_GUID_CLASS::kSubClass) {
            entry.SubClass = extension.Value;
            return;
        }
    }
}

UINT16 FindDynamicPageList() {
    for (const PAGE_INFO& page : gPageList) {
        for (const CONTROL_INFO* control : page.Controls) {
            const CONDITION_VARIABLE* list = nullptr;
            if (control->Type == CONTROL_TYPE_SUBMENU && GetConditionTestValue(*control, &list) == kTemplateTestValue &&
                list->Kind == SpecialKind::kDynamicPages) {
                return page.PageId;
            }
        }
    }
    return 0;
}

void ResizeValueImages() {
    for (VariableImage* image : {&gVariableCache, &gStdDefaults, &gMfgDefaults}) {
        if (image->Exists()) {
            image->Resize(static_cast<UINT32>(gVariableList.size()));
        }
    }
}

}  // namespace

IfrOpcode ExportFormPackage(EFI_HII_HANDLE handle) {
    const ExportedPackageList list(handle);
    ByteSpan packages = Tail(list.span(), sizeof(EFI_HII_PACKAGE_LIST_HEADER));
    while (const auto header = Load<EFI_HII_PACKAGE_HEADER>(packages)) {
        if (header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof(*header) ||
            header->Length > packages.size()) {
            break;
        }
        if (header->Type == EFI_HII_PACKAGE_FORMS) {
            const IfrOpcode formset = IfrOpcode::Copy(packages.first(header->Length), sizeof(*header));
            return formset.Code() == EFI_IFR_FORM_SET_OP ? formset : IfrOpcode();
        }
        packages = packages.subspan(header->Length);
    }
    return {};
}

std::optional<FORMSET_ENTRY> ReadFormSetEntry(EFI_HII_HANDLE handle) {
    FORMSET_ENTRY entry{.HiiHandle = handle, .FormSet = ExportFormPackage(handle)};
    GetFormSetClass(entry);
    return entry.FormSet ? std::optional(entry) : std::nullopt;
}

EFI_STATUS ParseFormSetIntoDatabase(FORMSET_ENTRY& entry) {
    const EFI_STATUS status = ParseFormSet(entry);
    const auto formset = entry.FormSet.As<EFI_IFR_FORM_SET>();
    Trace("Formset %g of class %g: %r", formset.Guid, formset.ClassGuid, status);
    entry.Counted = !EFI_ERROR(status);
    gDynamicPageCount += entry.Counted;
    ResizeValueImages();
    return status;
}

void PublishDynamicPageCount() {
    WriteVariableAs(kDynamicPageCount, kVolatileBootOnly, gDynamicPageCount);
    RefreshVariableCacheEntry(VARIABLE_INDEX_DYNAMIC_PAGE_COUNT);
}

EFI_STATUS LoadDynamicPages() {
    ResetDynamicPages();
    if (gPageList.empty()) {
        return EFI_NOT_READY;
    }
    if (const EFI_STATUS status = RegisterHiiNotifications(); EFI_ERROR(status)) {
        return status;
    }
    for (EFI_HII_HANDLE handle :
         gSendFormHandles.empty() ? ListPackageLists(EFI_HII_PACKAGE_FORMS) : gSendFormHandles) {
        if (std::optional<FORMSET_ENTRY> entry = FindFormSetEntry(handle) ? std::nullopt : ReadFormSetEntry(handle)) {
            AdoptPrecompiledPages(gFormSetTable.emplace_back(std::move(*entry)));
        }
    }
    gDefaultParentPage = FindDynamicPageList();
    const FormSetRoomBudget room;
    for (FORMSET_ENTRY& entry : gFormSetTable) {
        if (!entry.Parsed) {
            ParseFormSetIntoDatabase(entry);
        }
    }
    ResolveRefTargets();
    PublishDynamicPageCount();
    return EFI_SUCCESS;
}

void ResetDynamicPages() {
    UnregisterHiiNotifications();
    DropPendingHiiNotifications();
    CloseRefreshEvents();
    gFormSetTable.clear();
    gDynamicPageCount = 0;
    gDefaultParentPage = 0;
    SetDatabasePointers();
    ResetVarStores();
    ResizeValueImages();
}

FORMSET_ENTRY* FindFormSetEntry(EFI_HII_HANDLE handle) {
    const auto found = std::ranges::find(gFormSetTable, handle, &FORMSET_ENTRY::HiiHandle);
    return found != gFormSetTable.end() ? &*found : nullptr;
}

std::optional<FormSetTexts> GetFormSetTitleAndHelp(EFI_HII_HANDLE handle) {
    const FORMSET_ENTRY* entry = FindFormSetEntry(handle);
    if (!entry) {
        return std::nullopt;
    }
    const auto formset = entry->FormSet.As<EFI_IFR_FORM_SET>();
    return FormSetTexts{formset.FormSetTitle, formset.Help};
}

EFI_HII_HANDLE FindNextHiiHandleOfPackageList(const EFI_GUID& package_list, UINT16& index) {
    size_t matches = 0;
    for (EFI_HII_HANDLE handle : ListPackageLists(EFI_HII_PACKAGE_TYPE_ALL)) {
        if (Load<EFI_GUID>(ExportedPackageList(handle).span()) == package_list && matches++ == index) {
            ++index;
            return handle;
        }
    }
    return nullptr;
}

std::optional<DevicePath> GetDriverDevicePath(EFI_HII_HANDLE handle) {
    EFI_HANDLE driver = nullptr;
    if (EFI_ERROR(LocateHiiProtocols()) ||
        EFI_ERROR(gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver))) {
        return std::nullopt;
    }
    return DevicePath::OfHandle(driver);
}

std::optional<std::u16string> GetDevicePathText(const DevicePath& path) {
    const auto* to_text = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
    const PoolPtr<CHAR16> text(to_text ? to_text->ConvertDevicePathToText(path.get(), false, false) : nullptr);
    return text ? std::optional<std::u16string>(text.get()) : std::nullopt;
}

std::vector<UINT16> FindFormSetsOfDevice(std::u16string_view device_path) {
    std::vector<UINT16> first_pages;
    for (const FORMSET_ENTRY& entry : gFormSetTable) {
        const auto page = std::ranges::find(gPageList, entry.HiiHandle, &PAGE_INFO::HiiHandle);
        const std::optional<DevicePath> path = GetDriverDevicePath(entry.HiiHandle);
        if (page != gPageList.end() && path && GetDevicePathText(*path) == device_path) {
            first_pages.push_back(page->PageId);
        }
    }
    return first_pages;
}
