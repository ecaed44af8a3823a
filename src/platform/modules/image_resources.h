#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gImagePackageGuid = Guid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");

// The type of the sections that hold the pictures of a sectioned image.
inline constexpr UINT8 kImageSectionPicture = 0x1C;

// Serves the encoded pictures of image packages. The data stays with the protocol, valid until the package is closed.
struct IMAGE_RESOURCES_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18");

    EFI_STATUS(EFIAPI* OpenPackage)(const EFI_GUID* package);
    EFI_STATUS(EFIAPI* ClosePackage)(const EFI_GUID* package);
    EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* package, UINT16 id, const void** data, UINTN* size);
    EFI_STATUS(EFIAPI* GetSection)
    (const EFI_GUID* package, UINT16 id, UINT8 type, UINT32 index, const void** data, UINTN* size);
};
