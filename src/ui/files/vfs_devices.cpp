#include "ui/files/vfs_devices.h"

#include <limits>

#include "platform/device_path.h"
#include "platform/file.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/firmware_volume.h"

namespace {

class VolumeFile final : public VFS_HANDLE {
public:
    VolumeFile(File file, UINT64 size) : VFS_HANDLE(size), file_(std::move(file)) {}

private:
    EFI_STATUS ReadAt(UINT64 position, MutableByteSpan buffer) override {
        const EFI_STATUS status = file_.Seek(position);
        return EFI_ERROR(status) ? status : file_.Read(buffer);
    }

    File file_;
};

class MemoryRange final : public VFS_HANDLE {
public:
    MemoryRange(UINT64 start, UINT64 length) : VFS_HANDLE(length), start_(start) {}
    explicit MemoryRange(PoolBuffer content)
        : VFS_HANDLE(content.size()), start_(reinterpret_cast<UINT64>(content.data())), content_(std::move(content)) {}

private:
    EFI_STATUS ReadAt(UINT64 position, MutableByteSpan buffer) override {
        std::copy_n(reinterpret_cast<const UINT8*>(start_ + position), buffer.size(), buffer.data());
        return EFI_SUCCESS;
    }

    UINT64 start_;
    PoolBuffer content_;
};

class BlockRange final : public VFS_HANDLE {
public:
    BlockRange(EFI_DISK_IO_PROTOCOL& disk, UINT32 media_id, UINT64 offset, UINT64 length)
        : VFS_HANDLE(length), disk_(disk), media_id_(media_id), offset_(offset) {}

private:
    EFI_STATUS ReadAt(UINT64 position, MutableByteSpan buffer) override {
        return disk_.ReadDisk(&disk_, media_id_, offset_ + position, buffer.size(), buffer.data());
    }

    EFI_DISK_IO_PROTOCOL& disk_;
    UINT32 media_id_;
    UINT64 offset_;
};

// Such a device has no position: every read starts at the beginning.
class LoadedFile final : public VFS_HANDLE {
public:
    LoadedFile(EFI_LOAD_FILE_PROTOCOL& loader, DevicePath path, UINT64 size)
        : VFS_HANDLE(size), loader_(loader), path_(std::move(path)) {}

    EFI_STATUS Read(MutableByteSpan buffer) override {
        return buffer.size() <= GetSize() ? ReadAt(0, buffer) : EFI_END_OF_FILE;
    }
    EFI_STATUS Seek(UINT64, VFS_ORIGIN) override { return EFI_UNSUPPORTED; }

private:
    EFI_STATUS ReadAt(UINT64, MutableByteSpan buffer) override {
        UINTN size = buffer.size();
        const EFI_STATUS status = loader_.LoadFile(&loader_, path_.get(), false, &size, buffer.data());
        return !EFI_ERROR(status) && size != buffer.size() ? EFI_END_OF_FILE : status;
    }

    EFI_LOAD_FILE_PROTOCOL& loader_;
    DevicePath path_;
};

// Section type 0 reads the whole file.
PoolBuffer ReadFromVolume(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, UINT8 section_type) {
    void* data = nullptr;
    UINTN size = 0;
    UINT8 file_type = 0;
    UINT32 attributes = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status =
        section_type != 0 ? volume.ReadSection(&volume, &file, section_type, 0, &data, &size, &authentication)
                          : volume.ReadFile(&volume, &file, &data, &size, &file_type, &attributes, &authentication);
    return EFI_ERROR(status) ? PoolBuffer{} : PoolBuffer::Adopt(data, size);
}

std::string WithoutDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

std::optional<EFI_GUID> FindFirmwareFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, std::string_view name) {
    const std::string guid_digits = WithoutDashes(std::string(name));
    Bytes key(volume.KeySize);
    while (true) {
        EFI_GUID file{};
        UINT8 type = EFI_FV_FILETYPE_ALL;
        UINT32 attributes = 0;
        UINTN size = 0;
        if (EFI_ERROR(volume.GetNextFile(&volume, key.data(), &type, &file, &attributes, &size))) {
            return std::nullopt;
        }
        if (EqualsIgnoreCase(WithoutDashes(Format("%g", file)), guid_digits) ||
            Narrow(LoadString16(ReadFromVolume(volume, file, EFI_SECTION_USER_INTERFACE).span())) == name) {
            return file;
        }
    }
}

std::unique_ptr<VFS_HANDLE> OpenWholeFirmwareVolume(EFI_HANDLE volume) {
    const auto* blocks = HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(volume);
    EFI_PHYSICAL_ADDRESS base = 0;
    if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &base))) {
        return nullptr;
    }
    return OpenMemoryRange(base, UINT64{reinterpret_cast<const EFI_FIRMWARE_VOLUME_HEADER*>(base)->FvLength});
}

}  // namespace

std::unique_ptr<VFS_HANDLE> OpenVolumeFile(EFI_HANDLE volume, std::string_view path, UINT64 mode) {
    File root;
    File file;
    if (EFI_ERROR(File::OpenRoot(volume, root)) || EFI_ERROR(root.Open(Widen(path), mode, file))) {
        return nullptr;
    }
    const std::optional<FileInfo> info = file.Info();
    return info ? std::make_unique<VolumeFile>(std::move(file), info->Size) : nullptr;
}

std::unique_ptr<VFS_HANDLE> OpenFirmwareFile(EFI_HANDLE volume, std::string_view name, UINT8 section_type) {
    if (name.empty()) {
        return OpenWholeFirmwareVolume(volume);
    }
    const auto* files = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
    const std::optional<EFI_GUID> file = files ? FindFirmwareFile(*files, name) : std::nullopt;
    PoolBuffer content = file ? ReadFromVolume(*files, *file, section_type) : PoolBuffer{};
    return content ? std::make_unique<MemoryRange>(std::move(content)) : nullptr;
}

std::unique_ptr<VFS_HANDLE> OpenMemoryRange(UINT64 start, std::optional<UINT64> length) {
    const UINT64 room = std::numeric_limits<UINT64>::max() - start;
    return length.value_or(room) <= room ? std::make_unique<MemoryRange>(start, length.value_or(room)) : nullptr;
}

std::unique_ptr<VFS_HANDLE> OpenBlockRange(EFI_HANDLE device, UINT64 offset, std::optional<UINT64> length) {
    const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
    auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(device);
    if (!blocks || !disk) {
        return nullptr;
    }
    const UINT64 device_size = (blocks->Media->LastBlock + 1) * blocks->Media->BlockSize;
    if (!Fits(device_size, offset, length.value_or(0))) {
        return nullptr;
    }
    return std::make_unique<BlockRange>(*disk, blocks->Media->MediaId, offset, length.value_or(device_size - offset));
}

std::unique_ptr<VFS_HANDLE> OpenLoadFile(EFI_HANDLE device) {
    auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
    std::optional<DevicePath> path = DevicePath::OfHandle(device);
    if (!loader || !path) {
        return nullptr;
    }
    UINTN size = 0;
    const bool sized = loader->LoadFile(loader, path->get(), false, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
    return std::make_unique<LoadedFile>(*loader, std::move(*path), sized ? size : 0);
}
