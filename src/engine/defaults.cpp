#include "engine/defaults.h"

#include "engine/database/setup_database.h"
#include "engine/delegates.h"
#include "engine/hooks.h"
#include "engine/nvar_store.h"
#include "engine/password.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"
#include "platform/variables.h"

VariableImage gStdDefaults;
VariableImage gMfgDefaults;
Bytes gStoredLanguage;

namespace {

constexpr EFI_GUID kDefaultStoreGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");
constexpr VariableId kStdDefaultsStore{u"StdDefaults", kDefaultStoreGuid};
constexpr VariableId kMfgDefaultsStore{u"MfgDefaults", kDefaultStoreGuid};
constexpr VariableId kDefaultDriverOrder{u"DefaultDriverOrder", Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178")};

void FreeDefaultImages() {
    gStdDefaults.Clear();
    gMfgDefaults.Clear();
}

const StateReset kReset([] {
    FreeDefaultImages();
    gStoredLanguage.clear();
});

// The language and the order lists are filled at run time, so what their forms give as a default means nothing.
bool HasUsableDefault(const CONTROL_INFO& control) {
    return control.Question && control.HasStorage() && !control.StdDefault.empty() &&
           control.VariableIndex != VARIABLE_INDEX_LANGUAGE && !IsOrderVariable(control.VariableIndex);
}

void WriteDefault(VariableImage& image, const CONTROL_INFO& control, ByteSpan value) {
    WriteCacheEntry(image, control.VariableIndex, control.VarOffset, value.size(), value.data());
}

bool ApplyNvarDefaults(const VariableId& store_id, VariableImage& image) {
    constexpr size_t kPasswordsSize = offsetof(QORVYN_SETUP, QuietBoot);
    const Bytes store = ReadVariable(store_id).value_or(Bytes{});
    const NvarIndex defaults(store);
    for (UINT32 index = 0; index < image.Count(); ++index) {
        const VARIABLE_INFO& variable = gVariableList[index];
        const ByteSpan data = defaults.Find(variable.Name, variable.Guid).value_or(ByteSpan{});
        // Defaults never change a password.
        const bool has_passwords = index == VARIABLE_INDEX_QORVYN_SETUP && image[index].size() > kPasswordsSize;
        const size_t kept = has_passwords ? kPasswordsSize : 0;
        if (data.size() > kept && !image.Write(index, kept, data.subspan(kept))) {
            return false;
        }
    }
    return true;
}

bool FillDefaultImages() {
    gStdDefaults.Resize(static_cast<UINT32>(gVariableList.size()));
    for (UINT32 index = 0; index < gStdDefaults.Count(); ++index) {
        ReplaceCacheEntry(gStdDefaults, index);
    }
    if (!gMfgDefaults.CopyFrom(gStdDefaults)) {
        return false;
    }
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle) {
            ApplyPageControlDefaults(page, kNoVariable);
        }
    }
    return ApplyNvarDefaults(kStdDefaultsStore, gStdDefaults) && ApplyNvarDefaults(kMfgDefaultsStore, gMfgDefaults);
}

Bytes ReadDefaultLegacyDevOrder() {
    const std::optional<Bytes> order = ReadVariable(kDefaultLegacyDevOrderVariable);
    return order && gBootOrders ? gBootOrders->RebuildLegacyDevOrder(*order) : Bytes{};
}

void SetDefaultOrder(UINT32 index, ByteSpan order) {
    gStdDefaults.Set(index, order);
    gMfgDefaults.Set(index, {});
}

}  // namespace

EFI_STATUS BuildDefaultImages() {
    FreeDefaultImages();
    if (!FillDefaultImages()) {
        FreeDefaultImages();
        return EFI_OUT_OF_RESOURCES;
    }
    return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultImages() {
    if (const EFI_STATUS status = BuildDefaultImages(); EFI_ERROR(status)) {
        return status;
    }
    gStoredLanguage = ToBytes(ReadVariableByIndex(VARIABLE_INDEX_LANGUAGE).span());
    SetDefaultOrder(VARIABLE_INDEX_BOOT_ORDER, ReadVariable(kDefaultBootOrderVariable).value_or(Bytes{}));
    SetDefaultOrder(VARIABLE_INDEX_DRIVER_ORDER, ReadVariable(kDefaultDriverOrder).value_or(Bytes{}));
    SetDefaultOrder(VARIABLE_INDEX_LEGACY_DEV_ORDER, ReadDefaultLegacyDevOrder());
    InvokeHook(HOOK_AFTER_DEFAULT_IMAGES);
    return EFI_SUCCESS;
}

void ApplyPageControlDefaults(const PAGE_INFO& page, UINT32 first_new_index) {
    for (const CONTROL_INFO* control : page.Controls) {
        if (!HasUsableDefault(*control)) {
            continue;
        }
        WriteDefault(gMfgDefaults, *control, control->MfgDefault);
        WriteDefault(gStdDefaults, *control, control->StdDefault);
        if (control->VariableIndex >= first_new_index) {
            WriteDefault(gVariableCache, *control, control->StdDefault);
        }
    }
}
