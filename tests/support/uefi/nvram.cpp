#include "tests/support/uefi/nvram.h"

#include <algorithm>

#include "tests/support/uefi/binding.h"

FakeNvram::FakeNvram(EFI_RUNTIME_SERVICES& services) {
    BIND_SERVICE(services, GetVariable);
    BIND_SERVICE(services, GetNextVariableName);
    BIND_SERVICE(services, SetVariable);
}

void FakeNvram::Set(const VariableId& id, ByteSpan data, UINT32 attributes) {
    Variable variable{{id.Name, id.Guid}, attributes, ToBytes(data)};
    const auto found = Find(id);
    const auto place = found == variables.end() ? found : variables.erase(found);
    if (!data.empty()) {
        variables.insert(place, std::move(variable));
    }
}

std::optional<Bytes> FakeNvram::Get(const VariableId& id) const {
    const auto found = Find(id);
    return found == variables.end() ? std::nullopt : std::optional(found->data);
}

UINT32 FakeNvram::AttributesOf(const VariableId& id) const {
    const auto found = Find(id);
    return found == variables.end() ? 0 : found->attributes;
}

std::vector<FakeNvram::Variable> FakeNvram::Persistent() const {
    std::vector<Variable> kept = variables;
    std::erase_if(kept, [](const Variable& variable) { return !(variable.attributes & EFI_VARIABLE_NON_VOLATILE); });
    return kept;
}

std::vector<FakeNvram::Variable>::const_iterator FakeNvram::Find(const VariableId& id) const {
    return std::find_if(variables.begin(), variables.end(), [&](const Variable& variable) {
        return variable.name.Guid == id.Guid && variable.name.Name == id.Name;
    });
}

EFI_STATUS FakeNvram::GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size,
                                  void* data) {
    const auto found = Find({name, *guid});
    if (found == variables.end()) {
        return EFI_NOT_FOUND;
    }
    if (attributes) {
        *attributes = found->attributes;
    }
    return CopyOut(found->data.data(), found->data.size(), size, data);
}

EFI_STATUS FakeNvram::GetNextVariableName(UINTN* size, CHAR16* name, EFI_GUID* guid) {
    auto next = variables.cbegin();
    if (name[0] != 0) {
        next = Find({name, *guid});
        if (next == variables.end()) {
            return EFI_INVALID_PARAMETER;
        }
        ++next;
    }
    if (next == variables.end()) {
        return EFI_NOT_FOUND;
    }
    const EFI_STATUS status =
        CopyOut(next->name.Name.c_str(), (next->name.Name.size() + 1) * sizeof(CHAR16), size, name);
    if (!EFI_ERROR(status)) {
        *guid = next->name.Guid;
    }
    return status;
}

EFI_STATUS FakeNvram::SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size,
                                  const void* data) {
    const VariableName id{name, *guid};
    const ByteSpan bytes(static_cast<const UINT8*>(data), attributes ? size : 0);
    writes.push_back({id, attributes, ToBytes(bytes)});
    if (refuse && refuse(id)) {
        return EFI_DEVICE_ERROR;
    }
    const UINT32 stored_attributes = AttributesOf(id);
    if (id.Name.empty() || (attributes && stored_attributes && attributes != stored_attributes)) {
        return EFI_INVALID_PARAMETER;
    }
    if (bytes.empty() && !stored_attributes) {
        return EFI_NOT_FOUND;
    }
    Set(id, bytes, attributes);
    return EFI_SUCCESS;
}
