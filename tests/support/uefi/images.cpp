#include "tests/support/uefi/images.h"

#include "platform/file.h"
#include "platform/firmware_files.h"
#include "platform/services.h"
#include "tests/support/uefi/binding.h"

namespace {

constexpr UINT64 kProgramMagic = Signature("MZ-fake");

PoolBuffer ReadFromFileSystem(EFI_HANDLE volume, const DevicePath& file_path) {
    File file;
    File::OpenRoot(volume, file);
    for (const DevicePathNode& node : file_path.Nodes()) {
        if (!node.Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP) ||
            EFI_ERROR(file.Open(LoadString16(node.payload()), EFI_FILE_MODE_READ, file))) {
            return {};
        }
    }
    PoolBuffer content = PoolBuffer::Allocate(file.Info()->Size);
    file.Read(content);
    return content;
}

PoolBuffer ReadImageFile(const DevicePath& path, BOOLEAN boot_policy, EFI_HANDLE& device, DevicePath& file_path) {
    if ((device = path.Locate(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, &file_path))) {
        const auto file = file_path.Find<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>();
        return file ? ReadFirmwareFileSection(file->FvFileName, EFI_SECTION_PE32) : PoolBuffer();
    }
    if ((device = path.Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &file_path))) {
        return ReadFromFileSystem(device, file_path);
    }
    PoolBuffer content;
    if ((device = path.Locate(EFI_LOAD_FILE_PROTOCOL::kGuid, &file_path))) {
        auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
        QueryIntoBuffer(content, [&](UINTN* size, void* buffer) {
            return loader->LoadFile(loader, file_path.get(), boot_policy, size, buffer);
        });
    }
    return content;
}

}  // namespace

FakeImages::FakeImages(EFI_BOOT_SERVICES& services) {
    BIND_SERVICE(services, LoadImage);
    BIND_SERVICE(services, StartImage);
    BIND_SERVICE(services, UnloadImage);
}

Bytes FakeImages::Define(Program program, EFI_STATUS verdict) {
    definitions_.push_back({std::move(program), verdict});
    return ByteWriter().U64(kProgramMagic).U64(definitions_.size() - 1).Take();
}

EFI_STATUS FakeImages::LoadImage(BOOLEAN boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* raw_path,
                                 const void* source, UINTN size, EFI_HANDLE* handle) {
    auto image = std::make_unique<Image>();
    const DevicePath path = loaded_paths.emplace_back(DevicePath::Copy(raw_path).value_or(DevicePath()));
    const PoolBuffer content = source
                                   ? PoolBuffer::CopyOf({static_cast<const UINT8*>(source), size})
                                   : ReadImageFile(path, boot_policy, image->protocol.DeviceHandle, image->file_path);
    if (!content) {
        return EFI_NOT_FOUND;
    }
    ByteReader reader(content);
    const bool is_program = reader.U64() == kProgramMagic;
    const UINT64 index = reader.U64();
    if (!is_program || index >= definitions_.size()) {
        return EFI_LOAD_ERROR;
    }
    image->definition = definitions_[index];
    image->protocol.ParentHandle = parent;
    image->protocol.SystemTable = gST;
    image->protocol.FilePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(image->file_path.get());
    image->protocol.ImageCodeType = EfiLoaderCode;
    *handle = nullptr;
    InstallProtocol(&image->protocol, handle);
    images_[*handle] = std::move(image);
    return definitions_[index].verdict;
}

EFI_STATUS FakeImages::StartImage(EFI_HANDLE handle, UINTN* exit_data_size, CHAR16** exit_data) {
    if (!images_.contains(handle)) {
        return EFI_INVALID_PARAMETER;
    }
    const Definition definition = images_.at(handle)->definition;
    if (EFI_ERROR(definition.verdict)) {
        return definition.verdict;
    }
    if (exit_data_size && exit_data) {
        *exit_data_size = 0;
        *exit_data = nullptr;
    }
    const EFI_STATUS status = definition.program(handle);
    UnloadImage(handle);
    return status;
}

EFI_STATUS FakeImages::UnloadImage(EFI_HANDLE handle) {
    if (!images_.contains(handle)) {
        return EFI_INVALID_PARAMETER;
    }
    UninstallProtocol(EFI_LOADED_IMAGE_PROTOCOL::kGuid, &images_.at(handle)->protocol, handle);
    images_.erase(handle);
    return EFI_SUCCESS;
}
