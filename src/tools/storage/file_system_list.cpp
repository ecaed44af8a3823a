#include "tools/storage/file_system_list.h"

#include <algorithm>

#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"

namespace {

constexpr unsigned kMegabyteShift = 20;

bool IsUsbDrive(EFI_HANDLE handle) {
    const DevicePath path = DevicePath::OfHandle(handle).value_or(DevicePath());
    bool usb = false;
    for (const DevicePathNode& node : path.Nodes()) {
        if (node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP)) {
            usb = true;
        } else if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) {
            return false;
        } else if (node.type() == MESSAGING_DEVICE_PATH || node.type() == END_DEVICE_PATH_TYPE) {
            break;
        }
    }
    return usb;
}

std::optional<UINT64> VolumeMegabytes(EFI_HANDLE handle) {
    // Room for a label of 14 characters, more than FAT has. A volume with a longer one is listed without its size.
    constexpr size_t kInfoSize = 66;
    alignas(UINT64) UINT8 info[kInfoSize] = {};
    UINTN size = sizeof(info);
    File root;
    if (EFI_ERROR(File::OpenRoot(handle, root)) ||
        EFI_ERROR(root.get()->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info))) {
        return std::nullopt;
    }
    return *Load<UINT64>(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize)) >> kMegabyteShift;
}

std::u16string_view SkipLeading(std::u16string_view text, CHAR16 character) {
    return text.substr(std::min(text.find_first_not_of(character), text.size()));
}

std::u16string_view SkipTrailing(std::u16string_view text, CHAR16 character) {
    const size_t last = text.find_last_not_of(character);
    return text.substr(0, last == text.npos ? 0 : last + 1);
}

}  // namespace

FILE_SYSTEM_LIST BuildFileSystemList() {
    FILE_SYSTEM_LIST list;
    for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        const std::u16string name = Format(u"fs%d:\\", list.All.size());
        const std::optional<UINT64> megabytes = VolumeMegabytes(handle);
        list.All.push_back({handle, name, megabytes ? Format(u"%s [%d MB]", name, *megabytes) : name});
        if (IsUsbDrive(handle)) {
            list.Usb.push_back(
                {handle, name, megabytes ? Format(u"fs%d:\\ [USB %d MB]", list.Usb.size(), *megabytes) : name});
        }
    }
    return list;
}

void TrimCharacter(std::u16string_view& text, CHAR16 character) {
    text = SkipTrailing(SkipLeading(text, character), character);
}

UINT64 ParseFsIndex(std::u16string_view path) {
    std::u16string_view prefix = path.substr(0, path.find(u':'));
    TrimCharacter(prefix, u'f');
    TrimCharacter(prefix, u's');
    const std::u16string_view number = SkipLeading(prefix, u' ');
    const std::u16string_view digits(number.begin(), std::ranges::find_if_not(number, IsDigit));
    return digits.empty() ? 0 : ParseUnsigned(digits).value_or(UINT64_MAX);
}

File OpenFileByPath(const FILE_SYSTEM_LIST& list, std::u16string_view path, UINT64 open_mode) {
    const UINT64 index = ParseFsIndex(path);
    const size_t name_start = path.find(u'\\');
    File root;
    File file;
    if (index >= list.All.size() || name_start == path.npos ||
        EFI_ERROR(File::OpenRoot(list.All[index].Handle, root)) ||
        EFI_ERROR(root.Open(std::u16string(path.substr(name_start)), open_mode, file))) {
        return {};
    }
    if (open_mode == EFI_FILE_MODE_READ) {
        file.Seek(0);
    }
    return file;
}

PoolBuffer ReadWholeFile(const File& file) {
    const std::optional<FileInfo> info = EFI_ERROR(file.Seek(0)) ? std::nullopt : file.Info();
    PoolBuffer content = PoolBuffer::Allocate(info ? info->Size : 0);
    return content && !EFI_ERROR(file.Read(content.span())) ? std::move(content) : PoolBuffer();
}

EFI_STATUS WriteWholeFile(File& file, ByteSpan data) {
    EFI_STATUS status = file.Seek(0);
    if (!EFI_ERROR(status)) {
        status = file.Write(data);
    }
    if (!EFI_ERROR(status)) {
        status = file.Flush();
    }
    if (EFI_ERROR(status)) {
        file.Delete();
    }
    return status;
}

std::optional<DIRECTORY_LISTING> ListDirectory(const FILE_SYSTEM_LIST& list, std::u16string_view path,
                                               std::span<const std::u16string_view> filters) {
    const File folder = OpenFileByPath(list, path, EFI_FILE_MODE_READ);
    if (!folder) {
        return std::nullopt;
    }
    DIRECTORY_LISTING listing;
    while (std::optional<FileInfo> entry = folder.NextEntry()) {
        const auto is_in_name = [&](std::u16string_view filter) { return entry->Name.find(filter) != filter.npos; };
        if (entry->Name != u"." && (entry->IsDirectory() || std::ranges::any_of(filters, is_in_name))) {
            entry->Size = entry->IsDirectory() ? 0 : entry->Size;
            listing.push_back(std::move(*entry));
        }
    }
    return listing;
}

std::u16string FormatDirectoryEntry(const FileInfo& entry) {
    const EFI_TIME& time = entry.ModificationTime;
    const std::u16string date =
        Format(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
    return entry.IsDirectory() ? Format(u"%s          <DIR>        %s", date, entry.Name)
                               : Format(u"%s     %10d        %s", date, static_cast<UINT32>(entry.Size), entry.Name);
}

std::optional<std::u16string> EnterFolder(std::u16string_view folder, std::u16string_view entry) {
    if (entry == u"..") {
        const size_t parent_end = folder.substr(0, folder.size() - 1).rfind(u'\\');
        return std::u16string(parent_end == folder.npos ? folder : folder.substr(0, parent_end + 1));
    }
    std::u16string child = Format(u"%s%s\\", folder, entry);
    return child.size() <= kMaxPathLength ? std::optional(std::move(child)) : std::nullopt;
}
