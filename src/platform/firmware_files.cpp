#include "platform/firmware_files.h"

#include "platform/device_path.h"
#include "platform/services.h"

namespace {

EFI_STATUS ReadSection(EFI_HANDLE volume_handle, const EFI_GUID& file, UINT8 type, UINTN instance,
                       PoolBuffer& section) {
    auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume_handle);
    if (!volume) {
        return EFI_NOT_FOUND;
    }
    void* data = nullptr;
    UINTN size = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = volume->ReadSection(volume, &file, type, instance, &data, &size, &authentication);
    if (!EFI_ERROR(status)) {
        section = PoolBuffer::Adopt(data, size);
    }
    return status;
}

}  // namespace

std::optional<UINTN> ReadFirmwareFileSectionInto(std::span<UINT8> room, const EFI_GUID& file, UINT8 section_type,
                                                 UINTN instance) {
    if (room.empty()) {
        return std::nullopt;
    }
    for (EFI_HANDLE volume_handle : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
        auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume_handle);
        if (!volume) {
            continue;
        }
        void* data = room.data();
        UINTN size = room.size();
        UINT32 authentication = 0;
        const EFI_STATUS status =
            volume->ReadSection(volume, &file, section_type, instance, &data, &size, &authentication);
        if (status == EFI_NOT_FOUND) {
            continue;
        }
        // A section that does not fit comes back cut short, with a warning or an error.
        const bool whole = status == EFI_SUCCESS && data == room.data() && size != 0 && size <= room.size();
        return whole ? std::optional<UINTN>(size) : std::nullopt;
    }
    return std::nullopt;
}

PoolBuffer ReadFirmwareFileSection(const EFI_GUID& file, UINT8 section_type, UINTN instance) {
    PoolBuffer section;
    for (EFI_HANDLE volume : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
        if (!EFI_ERROR(ReadSection(volume, file, section_type, instance, section))) {
            break;
        }
    }
    return section;
}

EFI_STATUS ReadOwnFreeformSection(const EFI_GUID& sub_type, PoolBuffer& content) {
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
    const std::optional<DevicePath> path = DevicePath::Copy(image ? image->FilePath : nullptr);
    const auto file = path ? path->Find<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>() : std::nullopt;
    if (!file) {
        return EFI_NOT_FOUND;
    }
    for (UINTN instance = 0;; ++instance) {
        PoolBuffer section;
        const EFI_STATUS status =
            ReadSection(image->DeviceHandle, file->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section);
        if (EFI_ERROR(status)) {
            return status;
        }
        if (Load<EFI_GUID>(section) == sub_type) {
            StoreBytes(section, 0, Tail(section, sizeof(EFI_GUID)));
            section.Truncate(section.size() - sizeof(EFI_GUID));
            content = std::move(section);
            return EFI_SUCCESS;
        }
    }
}
