#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

// A mounted file system. Paths name it by its position in the list, as in "fs2:\folder\file".
struct FILE_SYSTEM {
    EFI_HANDLE Handle = nullptr;
    std::u16string Name;   // "fs2:\"
    std::u16string Label;  // "fs2:\ [63 MB]"
};

// The file systems at one moment. Each tool holds a list of its own for as long as its page is open.
struct FILE_SYSTEM_LIST {
    std::vector<FILE_SYSTEM> All;
    // The USB drives among them. Their labels count USB drives only: "fs0:\ [USB 63 MB]".
    std::vector<FILE_SYSTEM> Usb;
};

FILE_SYSTEM_LIST BuildFileSystemList();

// Drops the run of `character` at each end of `text`.
void TrimCharacter(std::u16string_view& text, CHAR16 character);

// The N of "fsN:...": 0 without digits, the largest number when they overflow.
UINT64 ParseFsIndex(std::u16string_view path);

inline constexpr size_t kMaxPathLength = 349;
inline constexpr UINT64 kOpenForWriting = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE;

// Tests false on failure.
File OpenFileByPath(const FILE_SYSTEM_LIST& list, std::u16string_view path, UINT64 open_mode);

// Empty on failure.
PoolBuffer ReadWholeFile(const File& file);

// Writes from the file's start, without truncating it. A file that could not be written whole is deleted.
EFI_STATUS WriteWholeFile(File& file, ByteSpan data);

using DIRECTORY_LISTING = std::vector<FileInfo>;

// The sub-folders (with "..") and the files whose names contain one of `filters`, in the folder's own order.
std::optional<DIRECTORY_LISTING> ListDirectory(const FILE_SYSTEM_LIST& list, std::u16string_view path,
                                               std::span<const std::u16string_view> filters);

// The row of a file list: date, size or "<DIR>", and name.
std::u16string FormatDirectoryEntry(const FileInfo& entry);

// The folder, with its closing backslash, that choosing `entry` in `folder` leads to; nothing when it is too deep.
std::optional<std::u16string> EnterFolder(std::u16string_view folder, std::u16string_view entry);
