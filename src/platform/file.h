#pragma once

#include <optional>
#include <string>

#include "platform/pool.h"
#include "platform/uefi/file_system.h"

struct FileInfo {
    std::u16string Name;
    UINT64 Size = 0;
    UINT64 Attribute = 0;
    EFI_TIME ModificationTime{};

    bool IsDirectory() const { return (Attribute & EFI_FILE_DIRECTORY) != 0; }
};

// Owns an open file or folder of a Simple File System volume.
class File {
public:
    File() = default;
    explicit File(EFI_FILE_PROTOCOL* file) : file_(file) {}

    static EFI_STATUS OpenRoot(EFI_HANDLE volume, File& root);
    EFI_STATUS Open(const std::u16string& path, UINT64 mode, File& file, UINT64 attributes = 0) const;

    // Both fail unless every byte was transferred.
    EFI_STATUS Read(MutableByteSpan buffer) const;
    EFI_STATUS Write(ByteSpan data) const;

    EFI_STATUS Seek(UINT64 position) const { return file_->SetPosition(file_.get(), position); }
    EFI_STATUS Flush() const { return file_->Flush(file_.get()); }
    EFI_STATUS Resize(UINT64 size) const;
    EFI_STATUS Rename(std::u16string_view name) const;
    // Closes the file as well.
    EFI_STATUS Delete();
    void Close() { file_.reset(); }

    std::optional<FileInfo> Info() const;
    // A folder's next entry; nothing after the last.
    std::optional<FileInfo> NextEntry() const;

    EFI_FILE_PROTOCOL* get() const { return file_.get(); }
    explicit operator bool() const { return file_ != nullptr; }

private:
    struct Closer {
        void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
    };

    EFI_STATUS ReadInfoRecord(PoolBuffer& record) const;

    std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};
