#include "boot/graphics/graphics_modes.h"

std::optional<UINT32> FindLastGopMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, const std::function<bool(PixelSize)>& accept) {
    std::optional<UINT32> found;
    for (UINT32 mode = 0; mode < gop.Mode->MaxMode; ++mode) {
        UINTN info_size = 0;
        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* raw_info = nullptr;
        if (EFI_ERROR(gop.QueryMode(&gop, mode, &info_size, &raw_info))) {
            continue;
        }
        const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info(raw_info);
        if (info && info_size != 0 && accept({info->HorizontalResolution, info->VerticalResolution})) {
            found = mode;
        }
    }
    return found;
}
