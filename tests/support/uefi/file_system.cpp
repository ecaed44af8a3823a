#include "tests/support/uefi/file_system.h"

#include <utility>

#include "platform/text.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr UINT32 kBlockSize = 512;

std::u16string_view FolderOf(std::u16string_view path) {
    return path.substr(0, path.empty() ? 0 : path.rfind(u'\\'));
}

std::u16string_view NameOf(std::u16string_view path) {
    return path.substr(path.rfind(u'\\') + 1);
}

// The absolute form of `path`; the root's is empty.
std::u16string Resolve(std::u16string_view folder, std::u16string_view path) {
    std::u16string resolved(path.starts_with(u'\\') ? u"" : folder);
    for (std::u16string_view name : Split(path, u'\\')) {
        if (name == u"..") {
            resolved.resize(FolderOf(resolved).size());
        } else if (!name.empty() && name != u".") {
            resolved += u'\\' + std::u16string(name);
        }
    }
    return resolved;
}

template <typename Record>
EFI_STATUS CopyOutNamed(Record record, std::u16string_view name, UINTN* size, void* buffer) {
    record.Size = sizeof(record) + (name.size() + 1) * sizeof(CHAR16);
    const Bytes bytes = ByteWriter().Write(record).String16(name).Take();
    return CopyOut(bytes.data(), bytes.size(), size, buffer);
}

}  // namespace

class FakeFileSystem::OpenFile : public EFI_FILE_PROTOCOL {
public:
    OpenFile(FakeFileSystem& volume, Node& node, bool writable) : volume_(volume), node_(node), writable_(writable) {
        BIND_METHOD(EFI_FILE_PROTOCOL, Open);
        BIND_METHOD(EFI_FILE_PROTOCOL, Close);
        BIND_METHOD(EFI_FILE_PROTOCOL, Delete);
        BIND_METHOD(EFI_FILE_PROTOCOL, Read);
        BIND_METHOD(EFI_FILE_PROTOCOL, Write);
        BIND_METHOD(EFI_FILE_PROTOCOL, GetPosition);
        BIND_METHOD(EFI_FILE_PROTOCOL, SetPosition);
        BIND_METHOD(EFI_FILE_PROTOCOL, GetInfo);
        BIND_METHOD(EFI_FILE_PROTOCOL, SetInfo);
        BIND_METHOD(EFI_FILE_PROTOCOL, Flush);
    }

private:
    static EFI_STATUS Describe(const Node& node, std::u16string_view name, UINTN* size, void* buffer) {
        const EFI_FILE_INFO info{.FileSize = node.data.size(),
                                 .PhysicalSize = AlignUp(node.data.size(), kBlockSize),
                                 .ModificationTime = {2019, 4, 10, 9, 5},
                                 .Attribute = node.is_folder ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
        return CopyOutNamed(info, name, size, buffer);
    }

    EFI_STATUS Open(EFI_FILE_PROTOCOL** file, const CHAR16* name, UINT64 mode, UINT64 attributes) {
        const std::u16string path = Resolve(node_.path, name);
        volume_.opened.push_back(path);
        const bool writable = mode & EFI_FILE_MODE_WRITE;
        if (!(mode & EFI_FILE_MODE_READ) || ((mode & EFI_FILE_MODE_CREATE) && !writable)) {
            return EFI_INVALID_PARAMETER;
        }
        if (writable && volume_.read_only) {
            return EFI_WRITE_PROTECTED;
        }
        if (volume_.refuse_open && volume_.refuse_open(path)) {
            return EFI_DEVICE_ERROR;
        }
        Node* node = volume_.Find(path);
        if (!node && (mode & EFI_FILE_MODE_CREATE) && volume_.Find(FolderOf(path))) {
            node = &volume_.nodes_.emplace_back(Node{path, (attributes & EFI_FILE_DIRECTORY) != 0});
        }
        if (!node) {
            return EFI_NOT_FOUND;
        }
        *file = &volume_.open_files_.emplace_back(volume_, *node, writable);
        return EFI_SUCCESS;
    }

    EFI_STATUS Close() {
        volume_.open_files_.remove_if([closed = this](const OpenFile& file) { return &file == closed; });
        return EFI_SUCCESS;
    }

    EFI_STATUS Delete() {
        const bool deleted = writable_;
        if (deleted) {
            node_.deleted = true;
            node_.data.clear();
        }
        Close();
        return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
    }

    EFI_STATUS ReadEntry(UINTN* size, void* buffer) {
        std::vector<std::pair<const Node*, std::u16string_view>> entries;
        if (!node_.path.empty()) {
            entries = {{&node_, u"."}, {&node_, u".."}};
        }
        for (const Node& node : volume_.nodes_) {
            if (!node.deleted && !node.path.empty() && EqualsIgnoreCase(FolderOf(node.path), node_.path)) {
                entries.emplace_back(&node, NameOf(node.path));
            }
        }
        if (position_ >= entries.size()) {
            *size = 0;
            return EFI_SUCCESS;
        }
        const EFI_STATUS status = Describe(*entries[position_].first, entries[position_].second, size, buffer);
        position_ += !EFI_ERROR(status);
        return status;
    }

    EFI_STATUS Read(UINTN* size, void* buffer) {
        if (node_.is_folder) {
            return ReadEntry(size, buffer);
        }
        const ByteSpan rest = Tail(node_.data, position_);
        const size_t count = std::min(*size, rest.size());
        position_ += count;
        return CopyOut(rest.data(), count, size, buffer);
    }

    EFI_STATUS Write(UINTN* size, const void* buffer) {
        const size_t wanted = std::exchange(*size, 0);
        if (!writable_ || node_.is_folder) {
            return EFI_ACCESS_DENIED;
        }
        if (volume_.refuse_write && volume_.refuse_write()) {
            return EFI_DEVICE_ERROR;
        }
        const size_t free_bytes = volume_.capacity - std::min(volume_.capacity, volume_.UsedBytes());
        *size = std::min(wanted, Tail(node_.data, position_).size() + free_bytes);
        node_.data.resize(std::max(node_.data.size(), position_ + *size));
        StoreBytes(node_.data, position_, {static_cast<const UINT8*>(buffer), *size});
        position_ += *size;
        return *size == wanted ? EFI_SUCCESS : EFI_VOLUME_FULL;
    }

    EFI_STATUS GetPosition(UINT64* position) {
        *position = position_;
        return EFI_SUCCESS;
    }

    EFI_STATUS SetPosition(UINT64 position) {
        position_ = position == UINT64_MAX ? node_.data.size() : position;
        return EFI_SUCCESS;
    }

    EFI_STATUS GetInfo(const EFI_GUID* type, UINTN* size, void* buffer) {
        if (*type == EFI_FILE_SYSTEM_INFO::kGuid) {
            const EFI_FILE_SYSTEM_INFO info{.ReadOnly = volume_.read_only,
                                            .VolumeSize = volume_.capacity,
                                            .FreeSpace = volume_.capacity - volume_.UsedBytes(),
                                            .BlockSize = kBlockSize};
            return CopyOutNamed(info, volume_.label, size, buffer);
        }
        return *type == EFI_FILE_INFO::kGuid ? Describe(node_, NameOf(node_.path), size, buffer) : EFI_UNSUPPORTED;
    }

    EFI_STATUS SetInfo(const EFI_GUID* type, UINTN size, const void* buffer) {
        ByteReader record({static_cast<const UINT8*>(buffer), size});
        const auto info = record.Read<EFI_FILE_INFO>();
        const std::u16string path = Resolve(FolderOf(node_.path), record.String16());
        if (*type != EFI_FILE_INFO::kGuid || !record.ok()) {
            return EFI_INVALID_PARAMETER;
        }
        if (const Node* namesake = volume_.Find(path); !writable_ || (namesake && namesake != &node_)) {
            return EFI_ACCESS_DENIED;
        }
        node_.path = path;
        node_.data.resize(info.FileSize);
        return EFI_SUCCESS;
    }

    EFI_STATUS Flush() { return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED; }

    FakeFileSystem& volume_;
    Node& node_;
    bool writable_;
    size_t position_ = 0;
};

FakeFileSystem::FakeFileSystem() : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL{} {
    BIND_METHOD(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, OpenVolume);
}

FakeFileSystem::~FakeFileSystem() = default;

void FakeFileSystem::AddFile(std::u16string_view path, ByteSpan data) {
    const std::u16string resolved = Resolve(u"", path);
    AddFolder(FolderOf(resolved));
    Node* node = Find(resolved);
    (node ? *node : nodes_.emplace_back(Node{resolved})).data = ToBytes(data);
}

void FakeFileSystem::AddFolder(std::u16string_view path) {
    const std::u16string resolved = Resolve(u"", path);
    if (!Find(resolved)) {
        AddFolder(FolderOf(resolved));
        nodes_.push_back({resolved, true});
    }
}

std::optional<Bytes> FakeFileSystem::Content(std::u16string_view path) {
    const Node* node = Find(Resolve(u"", path));
    return node ? std::optional(node->data) : std::nullopt;
}

std::vector<std::u16string> FakeFileSystem::Files() const {
    std::vector<std::u16string> paths;
    for (const Node& node : nodes_) {
        if (!node.deleted && !node.is_folder) {
            paths.push_back(node.path);
        }
    }
    return paths;
}

size_t FakeFileSystem::open_files() const {
    return open_files_.size();
}

FakeFileSystem::Node* FakeFileSystem::Find(std::u16string_view path) {
    for (Node& node : nodes_) {
        if (!node.deleted && EqualsIgnoreCase(node.path, path)) {
            return &node;
        }
    }
    return nullptr;
}

size_t FakeFileSystem::UsedBytes() const {
    size_t total = 0;
    for (const Node& node : nodes_) {
        total += node.data.size();
    }
    return total;
}

EFI_STATUS FakeFileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
    *root = &open_files_.emplace_back(*this, nodes_.front(), false);
    return EFI_SUCCESS;
}
