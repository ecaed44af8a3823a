#include "platform/load_option.h"

#include "platform/print.h"

VariableName BootOptionVariable(UINT16 number) {
    return {Format(u"Boot%04X", number), kGlobalVariableGuid};
}

std::optional<UINT16> GetBbsDeviceType(const DevicePath& path) {
    const auto node = Load<BBS_BBS_DEVICE_PATH>(path.bytes());
    if (!node || (node->Header.Type & kDevicePathTypeMask) != BBS_DEVICE_PATH || node->Header.SubType != BBS_BBS_DP ||
        node->Header.Length < sizeof(*node)) {
        return std::nullopt;
    }
    return UINT16{node->DeviceType};
}

std::optional<EFI_LOAD_OPTION> EFI_LOAD_OPTION::Parse(ByteSpan data) {
    ByteReader reader(data);
    EFI_LOAD_OPTION option;
    option.Attributes = reader.U32();
    const UINT16 path_list_size = reader.U16();
    option.Name = reader.String16();
    const ByteSpan path_list = reader.Take(path_list_size);
    std::optional<::DevicePath> path = ::DevicePath::Parse(path_list);
    if (!reader.ok() || !path) {
        return std::nullopt;
    }
    option.FurtherPaths = ToBytes(Tail(path_list, path->bytes().size()));
    option.DevicePath = std::move(*path);
    option.LoadOptions = ToBytes(reader.rest());
    return option;
}

std::optional<EFI_LOAD_OPTION> EFI_LOAD_OPTION::Read(const VariableId& variable) {
    return Parse(ReadVariable(variable).value_or(Bytes{}));
}

Bytes EFI_LOAD_OPTION::Encode() const {
    ByteWriter data;
    data.U32(Attributes).U16(static_cast<UINT16>(DevicePath.bytes().size() + FurtherPaths.size())).String16(Name);
    return data.Append(DevicePath.bytes()).Append(FurtherPaths).Append(LoadOptions).Take();
}

std::optional<UINT16> StoreNewBootOption(const EFI_LOAD_OPTION& option) {
    UINT16 number = 0;
    while (ReadVariable(BootOptionVariable(number))) {
        ++number;
    }
    const EFI_STATUS status = WriteVariable(BootOptionVariable(number), kPersistentRuntime, option.Encode());
    return EFI_ERROR(status) ? std::nullopt : std::optional(number);
}

std::vector<UINT16> ReadStoredBootOrder() {
    return LoadArray<UINT16>(ReadVariable(kBootOrderVariable).value_or(Bytes{}));
}
