#include "platform/variables.h"

#include "platform/services.h"

EFI_STATUS ReadVariable(const VariableId& id, Bytes& data, UINT32* attributes) {
    data.clear();
    UINTN size = 0;
    EFI_STATUS status = gRT->GetVariable(id.Name, &id.Guid, attributes, &size, nullptr);
    while (status == EFI_BUFFER_TOO_SMALL && size > data.size()) {
        data.resize(size);
        status = gRT->GetVariable(id.Name, &id.Guid, attributes, &size, data.data());
    }
    data.resize(EFI_ERROR(status) ? 0 : size);
    return status;
}

std::optional<Bytes> ReadVariable(const VariableId& id, UINT32* attributes) {
    Bytes data;
    return EFI_ERROR(ReadVariable(id, data, attributes)) ? std::nullopt : std::optional(std::move(data));
}

EFI_STATUS ReadVariableInto(const VariableId& id, MutableByteSpan buffer, UINT32* attributes) {
    UINTN size = buffer.size();
    return gRT->GetVariable(id.Name, &id.Guid, attributes, &size, buffer.data());
}

namespace {

UINT64 gVariableWrites = 0;

}  // namespace

UINT64 CountVariableWrites() {
    return gVariableWrites;
}

EFI_STATUS WriteVariable(const VariableId& id, UINT32 attributes, ByteSpan data) {
    ++gVariableWrites;
    return gRT->SetVariable(id.Name, &id.Guid, attributes, data.size(), data.data());
}

EFI_STATUS DeleteVariable(const VariableId& id) {
    return WriteVariable(id, 0, {});
}

std::vector<VariableName> ListVariables() {
    constexpr size_t kUsualNameLength = 64;
    std::vector<VariableName> names;
    std::vector<CHAR16> name(kUsualNameLength);
    EFI_GUID guid{};
    while (true) {
        UINTN size = name.size() * sizeof(CHAR16);
        const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &guid);
        if (status == EFI_BUFFER_TOO_SMALL && size > name.size() * sizeof(CHAR16)) {
            name.resize(size / sizeof(CHAR16) + 1);
        } else if (EFI_ERROR(status)) {
            return names;
        } else {
            names.push_back({LoadString16(ContentBytes(name)), guid});
        }
    }
}
