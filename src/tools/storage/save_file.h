#pragma once

#include "tools/storage/file_system_list.h"

enum class SaveResult { kSaved, kCannotCreate, kNotWritten };

// Whether a name that the user typed stays one name when it is joined to a folder.
inline constexpr std::u16string_view kReservedNameCharacters = u"\\/:*?\"<>|";
inline bool IsPlainFileName(std::u16string_view name) {
    return name.find_first_of(kReservedNameCharacters) == name.npos;
}

// Makes `data` the whole content of the file. An older file of that name goes only when the new one is complete.
SaveResult SaveFile(const FILE_SYSTEM_LIST& drives, const std::u16string& path, ByteSpan data);
