// The user defaults of defaults.h: a count, then a header and the data of each variable.
#include <algorithm>
#include <limits>

#include "engine/config_strings.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "platform/text.h"

namespace {

struct PACKED USER_DEFAULT_HEADER {
    UINT32 VariableIndex;
    UINT16 Size;
    EFI_GUID Guid;
    CHAR16 Name[kVariableNameUnits];
};
static_assert(sizeof(USER_DEFAULT_HEADER) == 102);

constexpr UINT32 kLeftOut[] = {
    VARIABLE_INDEX_USER_DEFAULTS,    VARIABLE_INDEX_ERROR_MANAGER,     VARIABLE_INDEX_BOOT_ORDER,
    VARIABLE_INDEX_LEGACY_DEV_ORDER, VARIABLE_INDEX_BOOT_OPTION_COUNT, VARIABLE_INDEX_BOOT_NOW_COUNT,
};

bool IsIncluded(UINT32 index) {
    return std::ranges::count(kLeftOut, index) == 0 &&
           gVariableCache[index].size() <= std::numeric_limits<UINT16>::max();
}

bool Names(const USER_DEFAULT_HEADER& header, const VARIABLE_INFO& variable) {
    const ByteSpan name = BytesOf(header).subspan(offsetof(USER_DEFAULT_HEADER, Name));
    return header.Guid == variable.Guid && LoadString16(name) == variable.Name;
}

// Other drivers' variables get their indices anew at each boot, so the stored index is only a first guess.
std::optional<UINT32> FindVariable(const USER_DEFAULT_HEADER& header) {
    const UINT32 stored_index = header.VariableIndex;
    const VARIABLE_INFO* guess = GetVariableRecord(stored_index);
    if (guess && gVariableCache[stored_index].size() == header.Size && Names(header, *guess)) {
        return stored_index;
    }
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        if (gVariableList[index].Size == header.Size && Names(header, gVariableList[index])) {
            return index;
        }
    }
    return std::nullopt;
}

Bytes BuildSnapshot(std::span<const UINT32> indices) {
    ByteWriter snapshot;
    snapshot.U32(static_cast<UINT32>(indices.size()));
    for (const UINT32 index : indices) {
        const ByteSpan value = gVariableCache[index];
        const VARIABLE_INFO& variable = gVariableList[index];
        CHAR16 name[kVariableNameUnits];
        CopyToField(name, variable.Name);
        snapshot.U32(index).U16(static_cast<UINT16>(value.size())).Write(variable.Guid).Write(name).Append(value);
    }
    return snapshot.Take();
}

// False when no variable is left that another driver keeps in storage of its own.
bool DropLargestDriverVariable(std::vector<UINT32>& indices) {
    const auto driver_kept_size = [](UINT32 index) {
        return IsNvramVariable(index, gVariableList[index]) ? 0 : gVariableCache[index].size();
    };
    const auto largest = std::ranges::max_element(indices, {}, driver_kept_size);
    if (largest == indices.end() || driver_kept_size(*largest) == 0) {
        return false;
    }
    indices.erase(largest);
    return true;
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
    std::vector<UINT32> indices;
    for (UINT32 index = 0; index < gVariableList.size(); ++index) {
        if (IsIncluded(index)) {
            indices.push_back(index);
        }
    }
    // Other drivers' storage can add up to more than one variable may hold. The board's settings come first.
    for (;;) {
        const EFI_STATUS status = WriteVariableByIndex(VARIABLE_INDEX_USER_DEFAULTS, BuildSnapshot(indices));
        const bool too_large = status == EFI_INVALID_PARAMETER || status == EFI_OUT_OF_RESOURCES;
        if (!too_large || !DropLargestDriverVariable(indices)) {
            return status;
        }
    }
}

void RestoreUserDefaults() {
    const PoolBuffer snapshot = CopyCachedVariable(VARIABLE_INDEX_USER_DEFAULTS);
    if (!snapshot) {
        return;
    }
    ByteReader reader(snapshot.span());
    for (UINT32 remaining = reader.U32(); remaining != 0; --remaining) {
        const auto header = reader.Read<USER_DEFAULT_HEADER>();
        const ByteSpan value = reader.Take(header.Size);
        if (!reader.ok()) {
            break;
        }
        if (const std::optional<UINT32> index = FindVariable(header)) {
            StoreBytes(gVariableCache[*index], 0, value);
        }
    }
    InvokeHook(HOOK_AFTER_RESTORE_USER_DEFAULTS);
    gResetOnExit = true;
}
