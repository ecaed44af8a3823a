#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"

enum VFS_ORIGIN { VFS_SEEK_START = 0, VFS_SEEK_CURRENT = 1, VFS_SEEK_END = 2 };

// An open file on some kind of firmware storage. Destroying it closes it.
class VFS_HANDLE {
public:
    virtual ~VFS_HANDLE() = default;

    UINT64 GetSize() const { return size_; }
    UINT64 GetPosition() const { return position_; }
    // Fills the whole buffer or fails; a failed read or seek leaves the position as it was.
    virtual EFI_STATUS Read(MutableByteSpan buffer);
    virtual EFI_STATUS Seek(UINT64 offset, VFS_ORIGIN origin);

protected:
    explicit VFS_HANDLE(UINT64 size) : size_(size) {}

    // The range lies within the file.
    virtual EFI_STATUS ReadAt(UINT64 position, MutableByteSpan buffer) = 0;

private:
    UINT64 size_;
    UINT64 position_ = 0;
};

// Opens "device:file", or returns null. N counts the handles of that kind; other numbers are hexadecimal.
//   fsN:\path or label:\path   a file on a file-system volume; '_' stands for a blank in the label
//   fvN:name[:section type]    a firmware file by GUID or user-interface name; without a name, the whole volume
//   a:start[:length]           memory
//   bN:offset[:length]         part of a block device
//   lN:                        what a Load File device delivers
// `mode` holds EFI_FILE_MODE bits. A section type of 0 means the whole firmware file.
std::unique_ptr<VFS_HANDLE> VfsOpenHandle(std::string_view path, UINT64 mode, UINT8 section_type = 0);
