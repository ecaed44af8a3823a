#pragma once

#include "platform/uefi/types.h"

struct EFI_DECOMPRESS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");
    using Self = EFI_DECOMPRESS_PROTOCOL;

    EFI_STATUS(EFIAPI* GetInfo)(Self*, const void* Source, UINT32 SourceSize, UINT32* OutputSize, UINT32* ScratchSize);
    EFI_STATUS(EFIAPI* Decompress)(Self*, const void* Source, UINT32 SourceSize, void* Output, UINT32 OutputSize,
                                   void* Scratch, UINT32 ScratchSize);
};

// Installed under the GUID of the sections that it opens. The caller frees the output.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
    using Self = const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL;

    EFI_STATUS(EFIAPI* ExtractSection)(Self*, const void* Section, void** Output, UINTN* Size, UINT32* Authentication);
};
