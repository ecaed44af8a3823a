// Setup reads and changes values only in this cache; they reach their storage when the user saves. The language alone
// is stored at once.
#pragma once

#include "engine/variable_image.h"
#include "engine/variable_index.h"
#include "platform/scope.h"

extern VariableImage gVariableCache;
extern bool gValuesModified;  // A value that the user sees has been written.

// Reads a variable from its storage: NVRAM, or the driver that owns it. Empty when it cannot be read.
PoolBuffer ReadVariableByIndex(UINT32 index);

// While one lives, a variable read from storage again, with nothing written through this driver since, gives the bytes
// of its last read without asking NVRAM or its driver once more. Another driver's own writes meanwhile are not seen.
void BeginRepeatedStorageReads();
void EndRepeatedStorageReads();
using RepeatedStorageReads = ScopedShortcut<BeginRepeatedStorageReads, EndRepeatedStorageReads>;

// Writes a variable to its storage and reloads its cache entry from there.
EFI_STATUS WriteVariableByIndex(UINT32 index, ByteSpan data);

// (Re)builds gVariableCache from storage. `fallback` supplies the variables that are not stored.
EFI_STATUS BuildVariableCache(const VariableImage* fallback = nullptr);

// Fills `image` with the values last read from storage, reading them again unless setup or a boot is under way.
EFI_STATUS ReadVariableSnapshot(VariableImage& image);
void FreeVariableSnapshot();

// Reloads one entry from storage; an entry that cannot be read stays as it is.
void RefreshVariableCacheEntry(UINT32 index);
void ReplaceCacheEntry(VariableImage& image, UINT32 index);

// Access to any image, without conversions. An empty entry is loaded from storage for a read and created for a write.
EFI_STATUS ReadCacheEntry(VariableImage& image, UINT32 index, size_t offset, size_t width, void* buffer);
EFI_STATUS WriteCacheEntry(VariableImage& image, UINT32 index, size_t offset, size_t width, const void* buffer);

// The language reads and writes as a 16-bit index into gLanguages. A write to a slot of the boot, driver or legacy
// order, of any width, rearranges that order by the value's first 16 bits; one that fits no slot is refused.
EFI_STATUS GetCachedValue(UINT32 index, size_t offset, size_t width, void* buffer, bool use_defaults = false);
EFI_STATUS SetCachedValue(UINT32 index, size_t offset, size_t width, const void* buffer);

// As SetCachedValue, but does not store the language, run HOOK_VALUE_CHANGED or set gValuesModified.
EFI_STATUS SetCachedValueNoNotify(UINT32 index, size_t offset, size_t width, const void* buffer);

// Puts raw bytes in place of a whole cached variable, and reports the change as SetCachedValue does.
EFI_STATUS ReplaceCachedVariable(UINT32 index, ByteSpan value);

// A copy of the cached variable, cut to `max_size` unless that is 0. Empty when it is not cached.
PoolBuffer CopyCachedVariable(UINT32 index, size_t max_size = 0);

// The cached variable, else the stored one.
PoolBuffer GetVariableData(UINT32 index);
