#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/variables.h"

// The variable store, in order of creation.
class FakeNvram {
public:
    struct Variable {
        VariableName name;
        UINT32 attributes;
        Bytes data;

        friend bool operator==(const Variable&, const Variable&) = default;
    };

    explicit FakeNvram(EFI_RUNTIME_SERVICES& services);

    // These bypass `refuse` and `writes`.
    void Set(const VariableId& id, ByteSpan data, UINT32 attributes = kPersistentRuntime);
    void Set(const VariableId& id, std::initializer_list<UINT8> data, UINT32 attributes = kPersistentRuntime) {
        Set(id, ContentBytes(data), attributes);
    }
    std::optional<Bytes> Get(const VariableId& id) const;
    UINT32 AttributesOf(const VariableId& id) const;

    // What survives a reset.
    std::vector<Variable> Persistent() const;

    std::vector<Variable> variables;
    // Every SetVariable call so far, refused ones too.
    std::vector<Variable> writes;
    // Fails each write for which it returns true.
    std::function<bool(const VariableName&)> refuse;

private:
    std::vector<Variable>::const_iterator Find(const VariableId& id) const;

    EFI_STATUS GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size, void* data);
    EFI_STATUS GetNextVariableName(UINTN* size, CHAR16* name, EFI_GUID* guid);
    EFI_STATUS SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size, const void* data);
};
