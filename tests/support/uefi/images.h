#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/device_path.h"
#include "platform/uefi/tables.h"

// LoadImage and StartImage. A program is a function of the test; its "file" is the few bytes that Define returns, to
// be put on a file system, into the firmware volume or into a capsule.
class FakeImages {
public:
    using Program = std::function<EFI_STATUS(EFI_HANDLE image)>;

    explicit FakeImages(EFI_BOOT_SERVICES& services);

    // With `verdict` EFI_SECURITY_VIOLATION the image loads with that status and cannot be started.
    Bytes Define(Program program, EFI_STATUS verdict = EFI_SUCCESS);

    // Images that were loaded and neither started nor unloaded.
    size_t idle_images() const { return images_.size(); }

    // Every path given to LoadImage so far.
    std::vector<DevicePath> loaded_paths;

private:
    struct Definition {
        Program program;
        EFI_STATUS verdict;
    };

    struct Image {
        Definition definition;
        DevicePath file_path;
        EFI_LOADED_IMAGE_PROTOCOL protocol{};
    };

    EFI_STATUS LoadImage(BOOLEAN boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                         const void* source, UINTN size, EFI_HANDLE* handle);
    EFI_STATUS StartImage(EFI_HANDLE handle, UINTN* exit_data_size, CHAR16** exit_data);
    EFI_STATUS UnloadImage(EFI_HANDLE handle);

    std::vector<Definition> definitions_;
    std::map<EFI_HANDLE, std::unique_ptr<Image>> images_;
};
