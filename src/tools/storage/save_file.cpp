#include "tools/storage/save_file.h"

namespace {

constexpr CHAR16 kUnfinishedSuffix[] = u".part";

SaveResult ReplaceFile(const FILE_SYSTEM_LIST& drives, const std::u16string& path, File old, ByteSpan data) {
    const std::optional<FileInfo> info = old.Info();
    File file =
        info && !info->IsDirectory() ? OpenFileByPath(drives, path + kUnfinishedSuffix, kOpenForWriting) : File();
    if (!file) {
        return SaveResult::kCannotCreate;
    }
    // A power failure may have left a longer one behind.
    if (EFI_ERROR(file.Resize(0))) {
        file.Delete();
        return SaveResult::kNotWritten;
    }
    if (EFI_ERROR(WriteWholeFile(file, data))) {
        return SaveResult::kNotWritten;
    }
    if (EFI_ERROR(old.Delete())) {
        file.Delete();
        return SaveResult::kNotWritten;
    }
    const std::u16string name = path.substr(path.rfind(u'\\') + 1);
    return EFI_ERROR(file.Rename(name)) || EFI_ERROR(file.Flush()) ? SaveResult::kNotWritten : SaveResult::kSaved;
}

}  // namespace

SaveResult SaveFile(const FILE_SYSTEM_LIST& drives, const std::u16string& path, ByteSpan data) {
    if (data.empty() || path.size() > kMaxPathLength) {
        return SaveResult::kNotWritten;
    }
    if (File old = OpenFileByPath(drives, path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE)) {
        return ReplaceFile(drives, path, std::move(old), data);
    }
    File file = OpenFileByPath(drives, path, kOpenForWriting);
    if (!file) {
        return SaveResult::kCannotCreate;
    }
    return EFI_ERROR(WriteWholeFile(file, data)) ? SaveResult::kNotWritten : SaveResult::kSaved;
}
