#include "boot/graphics/monitor_mode.h"

#include "boot/graphics/graphics_modes.h"
#include "boot/graphics/post_pictures.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"
#include "textui/screen.h"

namespace {

constexpr PixelSize kFallbackResolution{1024, 768};

// An EDID base block, as far as its first detailed timing's size.
struct EDID_BLOCK {
    static constexpr UINT8 kPreferredTimingFeature = 0x02;

    // The high nibble of `High` holds bits 8 to 11 of the active length.
    struct Axis {
        UINT8 ActiveLow;
        UINT8 BlankingLow;
        UINT8 High;

        UINTN Active() const { return static_cast<UINTN>(High >> 4) << 8 | ActiveLow; }
    };

    UINT8 Identification[24];
    UINT8 Features;
    UINT8 ColorsAndStandardTimings[29];
    UINT8 PixelClock[2];
    Axis Horizontal;
    Axis Vertical;
    UINT8 Rest[66];
};
static_assert(sizeof(EDID_BLOCK) == 128 && offsetof(EDID_BLOCK, Horizontal) == 56);

EFI_HANDLE FindGraphicsDevice() {
    for (const EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
        if (HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
            return handle;
        }
    }
    return nullptr;
}

std::optional<EDID_BLOCK> ReadEdid(EFI_HANDLE device) {
    const auto* active = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(device);
    return active && active->Edid ? Load<EDID_BLOCK>({active->Edid, active->SizeOfEdid}) : std::nullopt;
}

std::optional<UINT32> FindMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, PixelSize wanted) {
    return FindLastGopMode(gop, [&](PixelSize size) { return size == wanted; });
}

std::optional<UINT32> FindPreferredMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, const EDID_BLOCK& edid) {
    const PixelSize preferred{edid.Horizontal.Active(), edid.Vertical.Active()};
    if ((edid.Features & EDID_BLOCK::kPreferredTimingFeature) == 0) {
        return std::nullopt;
    }
    if (const std::optional<UINT32> exact = FindMode(gop, preferred)) {
        return exact;
    }
    return FindLastGopMode(
        gop, [&](PixelSize size) { return preferred.Width * size.Height == preferred.Height * size.Width; });
}

}  // namespace

// Setting the mode that is already set only blanks the screen, which the clearing does too, at a tenth of the cost
// without KVM (some 15 ms at every power-on and again before the boot). Nothing on this board programs the video
// hardware behind the graphics output, so a mode that is already right is kept.
void SetGopModeFromEdid() {
    const EFI_HANDLE device = FindGraphicsDevice();
    auto* gop = device ? HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(device) : nullptr;
    if (!gop) {
        return;
    }
    const std::optional<EDID_BLOCK> edid = ReadEdid(device);
    if (edid && !IsScaledLogoMode()) {
        ClearGraphicsScreen();
        return;
    }
    std::optional<UINT32> mode = edid ? FindPreferredMode(*gop, *edid) : std::nullopt;
    if (!mode) {
        mode = FindMode(*gop, kFallbackResolution);
    }
    if (mode) {
        if (*mode != gop->Mode->Mode) {
            gop->SetMode(gop, *mode);
        }
        ClearGraphicsScreen();
    }
}
