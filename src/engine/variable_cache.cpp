#include "engine/variable_cache.h"

#include "engine/config_strings.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "platform/state_reset.h"
#include "platform/variables.h"

#include <map>

VariableImage gVariableCache;
bool gValuesModified = false;

namespace {

VariableImage gVariableSnapshot;

// The reads from storage while a RepeatedStorageReads lives, by variable index; nothing for a read that found nothing.
struct StorageReads {
    UINT64 Writes = 0;  // CountVariableWrites() at the first of them
    std::map<UINT32, std::optional<Bytes>> Values;
};
std::optional<StorageReads> gStorageReads;

const StateReset kReset([] {
    gVariableCache.Clear();
    gVariableSnapshot.Clear();
    gValuesModified = false;
    gStorageReads.reset();
});

PoolBuffer ReadFromStorage(UINT32 index, VARIABLE_INFO& variable) {
    if (IsNvramVariable(index, variable)) {
        // A later write has to repeat the attributes that the variable was created with.
        UINT32 attributes = 0;
        const std::optional<Bytes> value = ReadVariable({variable.Name, variable.Guid}, &attributes);
        if (value) {
            variable.Attributes = attributes;
        } else if (variable.Attributes == 0) {
            variable.Attributes = kPersistentRuntime;
        }
        return value ? PoolBuffer::CopyOf(*value) : PoolBuffer{};
    }
    PoolBuffer value;
    ReadVariableThroughHiiConfig(variable, value, 0, variable.Size);
    return value;
}

// What has been read since the last write reads the same again.
PoolBuffer ReadFromStorageOnce(UINT32 index, VARIABLE_INFO& variable) {
    if (!gStorageReads) {
        return ReadFromStorage(index, variable);
    }
    if (gStorageReads->Writes != CountVariableWrites()) {
        gStorageReads->Values.clear();
        gStorageReads->Writes = CountVariableWrites();
    }
    if (const auto read = gStorageReads->Values.find(index); read != gStorageReads->Values.end()) {
        return read->second ? PoolBuffer::CopyOf(*read->second) : PoolBuffer{};
    }
    PoolBuffer value = ReadFromStorage(index, variable);
    gStorageReads->Values[index] = value ? std::optional(ToBytes(value.span())) : std::nullopt;
    return value;
}

UINT32 VariableCount() {
    return static_cast<UINT32>(gVariableList.size());
}

// Counts, selections and scratch values that only steer the pages: writing them changes no setting.
bool IsBookkeeping(UINT32 index) {
    const auto within = [index](UINT32 first, UINT32 last) { return index >= first && index <= last; };
    return index == VARIABLE_INDEX_ERROR_MANAGER || index == VARIABLE_INDEX_DRIVER_OPTION_COUNT ||
           within(VARIABLE_INDEX_DELETE_BOOT_OPTION, VARIABLE_INDEX_LEGACY_DEVICE_COUNT) ||
           within(VARIABLE_INDEX_SYSTEM_ACCESS, VARIABLE_INDEX_DRIVER_HEALTH_CONTROLLER_COUNT) ||
           within(VARIABLE_INDEX_ADD_DRIVER_OPTION, VARIABLE_INDEX_LAST_BOOKKEEPING);
}

void ReportChange(UINT32 index) {
    if (!IsBookkeeping(index)) {
        InvokeHook(HOOK_VALUE_CHANGED);
        gValuesModified = true;
    }
}

EFI_STATUS SetCacheEntry(UINT32 index, ByteSpan value) {
    return gVariableCache.Set(index, value) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

// Formsets that were parsed after the image was made may have added variables.
void CoverVariableList(VariableImage& image) {
    if (image.Count() < VariableCount()) {
        image.Resize(VariableCount());
    }
}

bool PrepareEntry(VariableImage& image, UINT32 index, size_t width, const void* buffer) {
    if (!image.Exists() || index >= VariableCount() || !buffer || width == 0) {
        return false;
    }
    CoverVariableList(image);
    if (image[index].empty()) {
        ReplaceCacheEntry(image, index);
    }
    return true;
}

EFI_STATUS ReadSnapshotFromStorage() {
    gVariableSnapshot.Clear();
    gVariableSnapshot.Resize(VariableCount());
    for (UINT32 index = 0; index < gVariableSnapshot.Count(); ++index) {
        // What is kept in memory only has no stored value to go back to.
        if (!gVariableList[index].Has(kVariableInMemory) &&
            !gVariableSnapshot.Set(index, ReadVariableByIndex(index).span())) {
            gVariableSnapshot.Clear();
            return EFI_OUT_OF_RESOURCES;
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS UpdateSnapshot() {
    if (gVariableSnapshot.Count() != VariableCount() || gPostState <= POST_STATE_SETUP) {
        return ReadSnapshotFromStorage();
    }
    return EFI_SUCCESS;
}

// Formsets come and go without anything being saved, so the stored page count may be behind the one in use.
void RefreshSnapshotPageCount() {
    std::span<UINT8> stored = gVariableSnapshot[VARIABLE_INDEX_DYNAMIC_PAGE_COUNT];
    UINT16 count = 0;
    if (!stored.empty() && !EFI_ERROR(GetCachedValue(VARIABLE_INDEX_DYNAMIC_PAGE_COUNT, 0, sizeof(count), &count))) {
        gVariableSnapshot.Write(VARIABLE_INDEX_DYNAMIC_PAGE_COUNT, 0, BytesOf(count));
    }
}

bool FillCacheEntry(UINT32 index, ByteSpan value) {
    if (!IsOrderVariable(index) || !gBootOrders) {
        return gVariableCache.Set(index, value);
    }
    Bytes order = ToBytes(value);
    gBootOrders->ShowDisabledSlots(index, order);
    return gVariableCache.Set(index, order);
}

void LanguageCodeToIndex(ByteSpan code, MutableByteSpan out) {
    if (const std::optional<UINT16> language = FindLanguage(LoadString8(code))) {
        std::ranges::fill(out, 0);
        StoreBytes(out, 0, BytesOf(*language).first(std::min(out.size(), sizeof(UINT16))));
    }
}

EFI_STATUS CacheLanguage(ByteSpan value) {
    const UINT64 language = LoadUnsigned(value.first(std::min(value.size(), sizeof(UINT16))));
    if (language >= gLanguages.size()) {
        return EFI_INVALID_PARAMETER;
    }
    return SetCacheEntry(VARIABLE_INDEX_LANGUAGE, ByteWriter().String8(gLanguages[language].AsciiCode).bytes());
}

// Whatever its width, the value's first 16 bits go into the slot. A write that fits no slot is refused: its bytes
// would land across option numbers or over a legacy group's header, and that group would be lost.
EFI_STATUS CacheOrderSlot(UINT32 index, size_t offset, ByteSpan value) {
    const UINT64 number = LoadUnsigned(value.first(std::min(value.size(), sizeof(UINT16))));
    const std::optional<Bytes> order = gBootOrders->UpdateSlot(index, offset, static_cast<UINT16>(number));
    return order ? SetCacheEntry(index, *order) : EFI_INVALID_PARAMETER;
}

}  // namespace

PoolBuffer ReadVariableByIndex(UINT32 index) {
    VARIABLE_INFO* variable = GetVariableRecord(index);
    if (!variable) {
        return {};
    }
    if (variable->Has(kVariableInMemory)) {
        return CopyCachedVariable(index);
    }
    return ReadFromStorageOnce(index, *variable);
}

EFI_STATUS WriteVariableByIndex(UINT32 index, ByteSpan data) {
    const VARIABLE_INFO* variable = GetVariableRecord(index);
    if (!variable || !data.data()) {
        return EFI_INVALID_PARAMETER;
    }
    if (!variable->Has(kVariableNeverWritten)) {
        // Storage that reaches its driver through HII is written without a variable write that could be counted.
        if (gStorageReads) {
            gStorageReads->Values.clear();
        }
        if (const EFI_STATUS status = WriteVariableToStorage(index, *variable, data); EFI_ERROR(status)) {
            return status;
        }
        FreeVariableSnapshot();
    }
    RefreshVariableCacheEntry(index);
    return EFI_SUCCESS;
}

EFI_STATUS ReadVariableSnapshot(VariableImage& image) {
    if (const EFI_STATUS status = UpdateSnapshot(); EFI_ERROR(status)) {
        return status;
    }
    RefreshSnapshotPageCount();
    return image.CopyFrom(gVariableSnapshot) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void FreeVariableSnapshot() {
    gVariableSnapshot.Clear();
}

EFI_STATUS BuildVariableCache(const VariableImage* fallback) {
    if (gVariableList.empty()) {
        return EFI_NOT_FOUND;
    }
    if (gVariableCache.Exists()) {
        FreeVariableSnapshot();
    }
    VariableImage stored;
    if (const EFI_STATUS status = ReadVariableSnapshot(stored); EFI_ERROR(status)) {
        return status;
    }
    gVariableCache.Resize(stored.Count());
    bool complete = true;
    for (UINT32 index = 0; index < stored.Count(); ++index) {
        const bool use_fallback = fallback && stored[index].empty();
        complete &= FillCacheEntry(index, use_fallback ? (*fallback)[index] : stored[index]);
    }
    return complete ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void BeginRepeatedStorageReads() {
    gStorageReads.emplace(StorageReads{.Writes = CountVariableWrites()});
}

void EndRepeatedStorageReads() {
    gStorageReads.reset();
}

void RefreshVariableCacheEntry(UINT32 index) {
    if (gVariableCache.Exists() || !EFI_ERROR(BuildVariableCache())) {
        CoverVariableList(gVariableCache);
        ReplaceCacheEntry(gVariableCache, index);
    }
}

void ReplaceCacheEntry(VariableImage& image, UINT32 index) {
    if (const PoolBuffer value = ReadVariableByIndex(index)) {
        image.Set(index, value.span());
    }
}

EFI_STATUS ReadCacheEntry(VariableImage& image, UINT32 index, size_t offset, size_t width, void* buffer) {
    if (!PrepareEntry(image, index, width, buffer)) {
        return EFI_INVALID_PARAMETER;
    }
    if (image[index].empty()) {
        return EFI_INVALID_PARAMETER;
    }
    image.Read(index, offset, {static_cast<UINT8*>(buffer), width});
    return EFI_SUCCESS;
}

EFI_STATUS WriteCacheEntry(VariableImage& image, UINT32 index, size_t offset, size_t width, const void* buffer) {
    const bool written = PrepareEntry(image, index, width, buffer) &&
                         image.Write(index, offset, {static_cast<const UINT8*>(buffer), width});
    return written ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS GetCachedValue(UINT32 index, size_t offset, size_t width, void* buffer, bool use_defaults) {
    VariableImage& image = use_defaults || !gVariableCache.Exists() ? gStdDefaults : gVariableCache;
    const EFI_STATUS status = ReadCacheEntry(image, index, offset, width, buffer);
    if (!EFI_ERROR(status) && index == VARIABLE_INDEX_LANGUAGE) {
        LanguageCodeToIndex(image[index], {static_cast<UINT8*>(buffer), width});
    }
    return status;
}

EFI_STATUS SetCachedValueNoNotify(UINT32 index, size_t offset, size_t width, const void* buffer) {
    if (!buffer || width == 0) {
        return EFI_INVALID_PARAMETER;
    }
    const ByteSpan value(static_cast<const UINT8*>(buffer), width);
    if (index == VARIABLE_INDEX_LANGUAGE) {
        return CacheLanguage(value);
    }
    if (IsOrderVariable(index) && gBootOrders) {
        return CacheOrderSlot(index, offset, value);
    }
    return WriteCacheEntry(gVariableCache, index, offset, width, buffer);
}

EFI_STATUS SetCachedValue(UINT32 index, size_t offset, size_t width, const void* buffer) {
    EFI_STATUS status = SetCachedValueNoNotify(index, offset, width, buffer);
    if (EFI_ERROR(status)) {
        return status;
    }
    if (index == VARIABLE_INDEX_LANGUAGE) {
        if (gTextForms) {
            gTextForms->OnLanguageChanged();
        }
        status = WriteVariableByIndex(index, gVariableCache[index]);
    }
    ReportChange(index);
    return status;
}

EFI_STATUS ReplaceCachedVariable(UINT32 index, ByteSpan value) {
    const EFI_STATUS status = SetCacheEntry(index, value);
    if (!EFI_ERROR(status)) {
        ReportChange(index);
    }
    return status;
}

PoolBuffer CopyCachedVariable(UINT32 index, size_t max_size) {
    const ByteSpan value = gVariableCache[index];
    return PoolBuffer::CopyOf(max_size == 0 ? value : value.first(std::min(max_size, value.size())));
}

PoolBuffer GetVariableData(UINT32 index) {
    PoolBuffer value = CopyCachedVariable(index);
    return value ? std::move(value) : ReadVariableByIndex(index);
}
