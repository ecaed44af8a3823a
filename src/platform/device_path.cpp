#include "platform/device_path.h"

#include <algorithm>

#include "platform/services.h"

namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr EFI_DEVICE_PATH_PROTOCOL kEndNode{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, kHeaderSize};

// A path in another module's memory has no stated size; no real one comes near this.
constexpr size_t kMaxForeignPathSize = 0x10000;

}  // namespace

DevicePath::DevicePath() : bytes_(ToBytes(BytesOf(kEndNode))) {}

std::optional<DevicePath> DevicePath::Parse(ByteSpan bytes) {
    DevicePath path;
    ByteReader reader(bytes);
    while (true) {
        const auto header = reader.Read<EFI_DEVICE_PATH_PROTOCOL>();
        if (header.Length < kHeaderSize) {
            return std::nullopt;
        }
        const ByteSpan payload = reader.Take(header.Length - kHeaderSize);
        if (!reader.ok()) {
            return std::nullopt;
        }
        if (header.Type == kEndNode.Type && header.SubType == kEndNode.SubType) {
            return path;
        }
        path.AppendNode(header.Type, header.SubType, payload);
    }
}

std::optional<DevicePath> DevicePath::Copy(const EFI_DEVICE_PATH_PROTOCOL* path) {
    return path ? Parse({reinterpret_cast<const UINT8*>(path), kMaxForeignPathSize}) : std::nullopt;
}

std::optional<DevicePath> DevicePath::OfHandle(EFI_HANDLE handle) {
    return Copy(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle));
}

DevicePath& DevicePath::Append(const DevicePath& path) {
    bytes_ = ByteWriter().Append(NodeBytes()).Append(path.bytes()).Take();
    return *this;
}

DevicePath& DevicePath::AppendNode(UINT8 type, UINT8 sub_type, ByteSpan payload) {
    payload = payload.first(std::min(payload.size(), UINT16_MAX - kHeaderSize));
    const EFI_DEVICE_PATH_PROTOCOL header{type, sub_type, static_cast<UINT16>(kHeaderSize + payload.size())};
    const Bytes node = ByteWriter().Write(header).Append(payload).Take();
    bytes_.insert(bytes_.end() - kHeaderSize, node.begin(), node.end());
    return *this;
}

DevicePath& DevicePath::AppendFile(std::u16string_view file_name) {
    return AppendNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, ByteWriter().String16(file_name).bytes());
}

std::vector<DevicePathNode> DevicePath::Nodes() const& {
    std::vector<DevicePathNode> nodes;
    for (ByteSpan rest = NodeBytes(); !rest.empty();) {
        const size_t length = Load<EFI_DEVICE_PATH_PROTOCOL>(rest)->Length;
        nodes.emplace_back(rest.first(length));
        rest = rest.subspan(length);
    }
    return nodes;
}

bool DevicePath::Contains(UINT8 type, UINT8 sub_type) const {
    const std::vector<DevicePathNode> nodes = Nodes();
    return std::any_of(nodes.begin(), nodes.end(), [&](const DevicePathNode& node) { return node.Is(type, sub_type); });
}

DevicePath DevicePath::First(size_t count) const {
    const std::vector<DevicePathNode> nodes = Nodes();
    DevicePath path;
    for (size_t i = 0; i < std::min(count, nodes.size()); ++i) {
        path.AppendNode(nodes[i]);
    }
    return path;
}

DevicePath DevicePath::After(size_t count) const {
    DevicePath path;
    path.bytes_ = ToBytes(bytes().subspan(First(count).NodeBytes().size()));
    return path;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
    const std::optional<ByteSpan> start = Slice(NodeBytes(), 0, prefix.NodeBytes().size());
    return start && Equal(*start, prefix.NodeBytes());
}

EFI_HANDLE DevicePath::Locate(const EFI_GUID& protocol, DevicePath* remaining) const {
    const EFI_DEVICE_PATH_PROTOCOL* rest = get();
    EFI_HANDLE handle = nullptr;
    if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &rest, &handle))) {
        return nullptr;
    }
    if (remaining) {
        *remaining = Copy(rest).value_or(DevicePath());
    }
    return handle;
}
