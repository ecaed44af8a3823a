#pragma once

#include <optional>

#include "platform/pool.h"
#include "ui/files/vfs_handle.h"

inline constexpr std::string_view kBuiltInFontName = "MarloSans.ttf";

// A font or picture file, opened by name. Destroying it closes it.
class VFS_FILE {
public:
    VFS_FILE(std::unique_ptr<VFS_HANDLE> handle, ByteSpan built_in) : handle_(std::move(handle)), built_in_(built_in) {}

    UINT64 GetSize() const { return handle_->GetSize(); }
    // The size of the buffer when it was filled, else 0.
    size_t Read(MutableByteSpan buffer) { return EFI_ERROR(handle_->Read(buffer)) ? 0 : buffer.size(); }
    EFI_STATUS Seek(UINT64 offset, VFS_ORIGIN origin);
    // A built-in file's bytes in the driver's image; empty for a file on a device.
    ByteSpan GetBuiltInData() const { return built_in_; }

private:
    std::unique_ptr<VFS_HANDLE> handle_;
    ByteSpan built_in_;
};

// Opens the built-in font by its name, or a "file://" path: on the driver's own volume, else on the volume that the
// path names, else on the first other volume that has it. `mode` holds EFI_FILE_MODE bits.
std::optional<VFS_FILE> VfsOpen(std::string_view name, UINT64 mode);
std::optional<VFS_FILE> VfsOpenForRead(std::string_view name);

// Empty when the file is missing, unreadable or larger than `limit`.
PoolBuffer VfsReadWholeFile(std::string_view name, size_t limit);
