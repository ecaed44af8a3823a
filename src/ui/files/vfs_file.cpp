#include "ui/files/vfs_file.h"

#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/file_system.h"
#include "ui/files/vfs_devices.h"

extern "C" const UINT8 kBuiltInFont[], kBuiltInFontEnd[];

namespace {

constexpr std::string_view kScheme = "file://";
constexpr size_t kLongestPath = 506;

// "fs", digits, ":\" and a file.
bool NamesVolume(std::string_view path) {
    const size_t colon = path.find(":\\");
    return colon != path.npos && colon + 2 < path.size() && EqualsIgnoreCase(path.substr(0, 2), "fs") &&
           ParseUnsigned(path.substr(2, colon - 2));
}

std::unique_ptr<VFS_HANDLE> SearchVolumes(std::string_view path, UINT64 mode) {
    const std::vector<EFI_HANDLE> volumes = LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
    const size_t own =
        std::find(volumes.begin(), volumes.end(), image ? image->DeviceHandle : nullptr) - volumes.begin();
    const auto open_on = [&](size_t volume) { return VfsOpenHandle(Format("fs%d:\\%a", volume, path), mode); };

    std::unique_ptr<VFS_HANDLE> handle = own < volumes.size() ? open_on(own) : nullptr;
    if (!handle && NamesVolume(path)) {
        return VfsOpenHandle(path, mode);
    }
    for (size_t volume = 0; !handle && volume < volumes.size(); ++volume) {
        handle = volume != own ? open_on(volume) : nullptr;
    }
    return handle;
}

}  // namespace

EFI_STATUS VFS_FILE::Seek(UINT64 offset, VFS_ORIGIN origin) {
    if (built_in_.empty()) {
        return handle_->Seek(offset, origin);
    }
    return EFI_ERROR(handle_->Seek(origin == VFS_SEEK_END ? 0 : offset, origin)) ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

std::optional<VFS_FILE> VfsOpen(std::string_view name, UINT64 mode) {
    if (name == kBuiltInFontName) {
        const auto start = reinterpret_cast<UINT64>(kBuiltInFont);
        const ByteSpan font(kBuiltInFont, reinterpret_cast<UINT64>(kBuiltInFontEnd) - start);
        return VFS_FILE(OpenMemoryRange(start, font.size()), font);
    }
    if (!EqualsIgnoreCase(name.substr(0, kScheme.size()), kScheme) || name.size() > kScheme.size() + kLongestPath) {
        return std::nullopt;
    }
    std::unique_ptr<VFS_HANDLE> handle =
        SearchVolumes(name.substr(kScheme.size()), mode & (EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE));
    return handle ? std::optional(VFS_FILE(std::move(handle), {})) : std::nullopt;
}

std::optional<VFS_FILE> VfsOpenForRead(std::string_view name) {
    return VfsOpen(name, EFI_FILE_MODE_READ);
}

PoolBuffer VfsReadWholeFile(std::string_view name, size_t limit) {
    std::optional<VFS_FILE> file = VfsOpenForRead(name);
    PoolBuffer content = file && file->GetSize() <= limit ? PoolBuffer::Allocate(file->GetSize()) : PoolBuffer{};
    return content && file->Read(content.span()) != 0 ? std::move(content) : PoolBuffer{};
}
