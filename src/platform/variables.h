#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/tables.h"

inline constexpr EFI_GUID kGlobalVariableGuid = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
// The setup's own markers and lists: favourites, the change log, the update server's choice, the wizard's RAID tab.
inline constexpr EFI_GUID kSetupUtilityVariableGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

// The attribute sets in use: 2, 3, 6 and 7.
inline constexpr UINT32 kVolatileBootOnly = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr UINT32 kPersistentBootOnly = EFI_VARIABLE_NON_VOLATILE | kVolatileBootOnly;
inline constexpr UINT32 kVolatileRuntime = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr UINT32 kPersistentRuntime = EFI_VARIABLE_NON_VOLATILE | kVolatileRuntime;

// Names a variable: `constexpr VariableId kBootNext{u"BootNext", kGlobalVariableGuid};`. It borrows the name.
struct VariableId {
    const CHAR16* Name;
    EFI_GUID Guid;
};

struct VariableName {
    std::u16string Name;
    EFI_GUID Guid;

    operator VariableId() const { return {Name.c_str(), Guid}; }
    friend auto operator<=>(const VariableName&, const VariableName&) = default;
};

EFI_STATUS ReadVariable(const VariableId& id, Bytes& data, UINT32* attributes = nullptr);
std::optional<Bytes> ReadVariable(const VariableId& id, UINT32* attributes = nullptr);

// GetVariable into a fixed buffer: a longer variable fails, a shorter one leaves the rest of the buffer as it was.
EFI_STATUS ReadVariableInto(const VariableId& id, MutableByteSpan buffer, UINT32* attributes = nullptr);

// The value of a variable that is exactly as large as T.
template <PlainData T>
std::optional<T> ReadVariableAs(const VariableId& id, UINT32* attributes = nullptr) {
    const std::optional<Bytes> data = ReadVariable(id, attributes);
    return data && data->size() == sizeof(T) ? Load<T>(*data) : std::nullopt;
}

EFI_STATUS WriteVariable(const VariableId& id, UINT32 attributes, ByteSpan data);

template <PlainData T>
EFI_STATUS WriteVariableAs(const VariableId& id, UINT32 attributes, const T& value) {
    return WriteVariable(id, attributes, BytesOf(value));
}

EFI_STATUS DeleteVariable(const VariableId& id);

// Grows with every write and deletion made through this module, whatever its outcome.
UINT64 CountVariableWrites();

// In the store's own order. Any error ends the list.
std::vector<VariableName> ListVariables();
