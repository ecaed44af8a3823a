#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

// One node of a DevicePath, valid while that path lives unchanged.
class DevicePathNode {
public:
    explicit DevicePathNode(ByteSpan bytes) : bytes_(bytes) {}

    UINT8 type() const { return bytes_[0]; }
    UINT8 sub_type() const { return bytes_[1]; }
    bool Is(UINT8 type, UINT8 sub_type) const { return this->type() == type && this->sub_type() == sub_type; }
    ByteSpan bytes() const { return bytes_; }
    ByteSpan payload() const { return bytes_.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

    // The node as a record, when it has that record's type and is long enough.
    template <typename Record>
    std::optional<Record> As() const {
        constexpr Record kBlank{};
        return Is(kBlank.Header.Type, kBlank.Header.SubType) ? Load<Record>(bytes_) : std::nullopt;
    }

private:
    ByteSpan bytes_;
};

// An owned device path that is always well formed: every node is at least a header long and an end node closes it.
class DevicePath {
public:
    DevicePath();

    // The path at the start of untrusted bytes; nothing when a node is too short or the end node is missing.
    static std::optional<DevicePath> Parse(ByteSpan bytes);
    // A copy of a path that another module holds; nothing for null or a malformed one.
    static std::optional<DevicePath> Copy(const EFI_DEVICE_PATH_PROTOCOL* path);
    static std::optional<DevicePath> OfHandle(EFI_HANDLE handle);

    DevicePath& Append(const DevicePath& path);
    DevicePath& AppendNode(UINT8 type, UINT8 sub_type, ByteSpan payload);
    DevicePath& AppendNode(const DevicePathNode& node) {
        return AppendNode(node.type(), node.sub_type(), node.payload());
    }
    DevicePath& AppendFile(std::u16string_view file_name);

    template <typename Record>
    DevicePath& AppendRecord(const Record& record) {
        return AppendNode(DevicePathNode(BytesOf(record)));
    }

    // Without the end node.
    std::vector<DevicePathNode> Nodes() const&;
    std::vector<DevicePathNode> Nodes() && = delete;
    bool Contains(UINT8 type, UINT8 sub_type) const;

    // The first node of a record's type.
    template <typename Record>
    std::optional<Record> Find() const {
        for (const DevicePathNode& node : Nodes()) {
            if (std::optional<Record> record = node.As<Record>()) {
                return record;
            }
        }
        return std::nullopt;
    }

    // The first `count` nodes, and all but them.
    DevicePath First(size_t count) const;
    DevicePath After(size_t count) const;
    bool StartsWith(const DevicePath& prefix) const;

    // The handle nearest to the path's end that carries `protocol`, or null; `remaining` gets the unmatched nodes.
    EFI_HANDLE Locate(const EFI_GUID& protocol, DevicePath* remaining = nullptr) const;

    bool empty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }
    ByteSpan bytes() const { return bytes_; }
    const EFI_DEVICE_PATH_PROTOCOL* get() const {
        return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
    }

    friend bool operator==(const DevicePath&, const DevicePath&) = default;

private:
    ByteSpan NodeBytes() const { return bytes().first(bytes_.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

    Bytes bytes_;
};
