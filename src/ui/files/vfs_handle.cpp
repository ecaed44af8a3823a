#include "ui/files/vfs_handle.h"

#include "platform/file.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/firmware_volume.h"
#include "ui/files/vfs_devices.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

std::string ReadVolumeLabel(EFI_HANDLE volume) {
    File root;
    PoolBuffer info;
    if (!EFI_ERROR(File::OpenRoot(volume, root))) {
        QueryIntoBuffer(info, [&](UINTN* size, void* buffer) {
            return root.get()->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, size, buffer);
        });
    }
    return Narrow(LoadString16(Tail(info.span(), sizeof(EFI_FILE_SYSTEM_INFO))));
}

EFI_HANDLE FindVolumeByLabel(std::string_view device) {
    const auto matches = [](char wanted, char in_label) {
        return wanted == in_label || (wanted == '_' && in_label == ' ');
    };
    for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        const std::string label = ReadVolumeLabel(volume);
        if (label.size() >= device.size() && std::equal(device.begin(), device.end(), label.begin(), matches)) {
            return volume;
        }
    }
    return nullptr;
}

// The handle that a device name such as "fs2" counts out among those with the protocol.
EFI_HANDLE FindNumberedDevice(std::string_view device, std::string_view prefix, const EFI_GUID& protocol) {
    if (!EqualsIgnoreCase(device.substr(0, prefix.size()), prefix)) {
        return nullptr;
    }
    device.remove_prefix(std::min(device.find_first_of(kDigits), device.size()));
    const std::optional<UINT64> number = ParseUnsigned(device.substr(0, device.find_first_not_of(kDigits)));
    const std::vector<EFI_HANDLE> handles = LocateHandles(protocol);
    return number && *number < handles.size() ? handles[*number] : nullptr;
}

// The text before the first colon, and the text after it.
std::pair<std::string_view, std::string_view> SplitAtColon(std::string_view text) {
    const size_t colon = text.find(':');
    return {text.substr(0, colon), colon == text.npos ? "" : text.substr(colon + 1)};
}

// A missing number is 0.
std::optional<UINT64> ParseHex(std::string_view text) {
    if (EqualsIgnoreCase(text.substr(0, 2), "0x")) {
        text.remove_prefix(2);
    }
    return text.empty() ? 0 : ParseUnsigned(text, 16);
}

template <typename Open>
std::unique_ptr<VFS_HANDLE> OpenRange(std::string_view range, Open open) {
    const auto [start_text, length_text] = SplitAtColon(range);
    const std::optional<UINT64> start = ParseHex(start_text);
    const std::optional<UINT64> length = ParseHex(length_text);
    return start && length ? open(*start, *length != 0 ? length : std::nullopt) : nullptr;
}

std::unique_ptr<VFS_HANDLE> OpenInFirmwareVolume(EFI_HANDLE volume, std::string_view file, UINT8 default_type) {
    if (file.starts_with('/') || file.starts_with('\\')) {
        file.remove_prefix(1);
    }
    const auto [name, type_text] = SplitAtColon(file);
    const std::optional<UINT64> type = type_text.empty() ? default_type : ParseHex(type_text);
    return type && *type <= UINT8_MAX ? OpenFirmwareFile(volume, name, static_cast<UINT8>(*type)) : nullptr;
}

}  // namespace

EFI_STATUS VFS_HANDLE::Read(MutableByteSpan buffer) {
    const EFI_STATUS status = Fits(size_, position_, buffer.size()) ? ReadAt(position_, buffer) : EFI_END_OF_FILE;
    if (!EFI_ERROR(status)) {
        position_ += buffer.size();
    }
    return status;
}

EFI_STATUS VFS_HANDLE::Seek(UINT64 offset, VFS_ORIGIN origin) {
    if (origin == VFS_SEEK_END && offset != 0) {
        return EFI_UNSUPPORTED;
    }
    const UINT64 base = origin == VFS_SEEK_START ? 0 : origin == VFS_SEEK_CURRENT ? position_ : size_;
    if (!Fits(size_, base, offset)) {
        return EFI_NOT_FOUND;
    }
    position_ = base + offset;
    return EFI_SUCCESS;
}

std::unique_ptr<VFS_HANDLE> VfsOpenHandle(std::string_view path, UINT64 mode, UINT8 section_type) {
    const auto [device, file] = SplitAtColon(path);
    if (device.empty() || device.size() == path.size()) {
        return nullptr;
    }
    // A volume's number comes before any label: a stick could otherwise name itself after another volume.
    EFI_HANDLE volume = FindNumberedDevice(device, "fs", EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
    if (volume || (volume = FindVolumeByLabel(device))) {
        return OpenVolumeFile(volume, file.empty() ? "\\" : file, mode);
    }
    if (EFI_HANDLE firmware = FindNumberedDevice(device, "fv", EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
        return OpenInFirmwareVolume(firmware, file, section_type);
    }
    if (EFI_HANDLE disk = FindNumberedDevice(device, "b", EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        return OpenRange(
            file, [&](UINT64 start, std::optional<UINT64> length) { return OpenBlockRange(disk, start, length); });
    }
    if (EFI_HANDLE loader = FindNumberedDevice(device, "l", EFI_LOAD_FILE_PROTOCOL::kGuid)) {
        return OpenLoadFile(loader);
    }
    return ToLowerAscii(device.front()) == 'a' ? OpenRange(file, OpenMemoryRange) : nullptr;
}
