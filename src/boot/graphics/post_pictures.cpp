#include "boot/graphics/post_pictures.h"

#include <algorithm>
#include <span>

#include "boot/graphics/monitor_mode.h"
#include "boot/graphics/post_graphics.h"
#include "boot/image_ids.h"
#include "boot/post/bgrt.h"
#include "engine/consoles.h"
#include "engine/password.h"
#include "platform/firmware_files.h"
#include "platform/modules/oem_badging.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/state_reset.h"

PixelSize gLastLogoSize;

namespace {

constexpr UINT8 kQuietBootScaled = 2;
constexpr PixelSize kUhdResolution{3840, 2160};

constexpr const CHAR16* kSetupKeysLine = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr UINTN kSetupKeysLineMargin = 60;
constexpr UINT32 kSetupKeysLineColor = 0x989898;
constexpr UINT32 kBlack = 0;

const StateReset kReset([] { gLastLogoSize = {}; });

bool IsUhdScreen() {
    const PixelSize screen = GetScreenResolution();
    return screen.Width >= kUhdResolution.Width || screen.Height >= kUhdResolution.Height;
}

// Draws the pictures that make up the logo and keeps the box around them.
class LogoPainter {
public:
    // The published logo's capture is taken first, and the pictures are scaled in the room that its file leaves: a
    // buffer of their own cost as much again to take and give back as the scaling itself, at every boot.
    explicit LogoPainter(bool scaled)
        : scaled_(scaled), capture_(scaled ? PageBuffer::Allocate(kMinLogoCaptureSize) : PageBuffer{}) {}

    // The logo file is read into the capture's start, which is blanked again once the logo is drawn: at every boot,
    // freeing a buffer of the logo's own cost milliseconds, and the firmware's allocating it about as much.
    bool ReadLogo(const EFI_GUID& file) {
        logo_size_ = ReadFirmwareFileSectionInto(capture_.span(), file).value_or(0);
        return logo_size_ != 0;
    }

    // After a logo that did not fit, which may have been copied in part.
    void BlankCapture() { std::ranges::fill(capture_.span(), UINT8{0}); }

    // Without a logo nothing is scaled or published.
    void DropCapture() {
        capture_ = PageBuffer{};
        scaled_ = false;
    }

    bool IsScaled() const { return scaled_; }

    void DrawReadLogo(Placement placement) {
        const std::span<UINT8> room = capture_.span();
        const UINTN scale_from = std::min(AlignUp(logo_size_, alignof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)), room.size());
        Draw(room.first(logo_size_), placement, 0, 0, room.subspan(scale_from));
        std::ranges::fill(room.first(logo_size_), UINT8{0});
        logo_size_ = 0;
    }

    void Draw(ByteSpan file, Placement placement, INTN x, INTN y) { Draw(file, placement, x, y, capture_.span()); }

    void DrawBadges(OEM_BADGING_PROTOCOL& badging) {
        ForEachBadge(badging, [this](const PoolBuffer& file, UINT32 placement, UINTN x, UINTN y) {
            Draw(file.span(), static_cast<Placement>(placement), static_cast<INTN>(x), static_cast<INTN>(y));
        });
    }

    bool HasFailed() const { return failed_; }

    void PublishAsBgrt() {
        if (PageBuffer bmp = CaptureLogoAsBmp(bounds_, std::move(capture_))) {
            InstallBgrtTable(std::move(bmp), static_cast<UINT32>(bounds_.X), static_cast<UINT32>(bounds_.Y));
        }
    }

private:
    void Draw(ByteSpan file, Placement placement, INTN x, INTN y, std::span<UINT8> scale_room) {
        DrawnImage drawn;
        const ImageOptions options{.Where = placement,
                                   .X = x,
                                   .Y = y,
                                   .AllowModeChange = std::exchange(is_first_, false),
                                   .FitLogoBox = scaled_,
                                   .ScaleRoom = scale_room};
        failed_ |= EFI_ERROR(DrawImage(file, options, &drawn));
        bounds_ = UniteRects(bounds_, drawn.Area);
        gLastLogoSize = drawn.DecodedSize;
    }

    bool scaled_;
    UINTN logo_size_ = 0;   // of the logo file at the capture's start
    bool is_first_ = true;  // Only the first picture may change the video mode.
    bool failed_ = false;
    PixelRect bounds_;
    PageBuffer capture_;  // blank
};

void DrawSetupKeysLine() {
    if (POST_MANAGER_PROTOCOL* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        post_manager->DisplayGraphicText(kSetupKeysLine, 0, kSetupKeysLineMargin,
                                         static_cast<UINT32>(Placement::kBottomCenter), kSetupKeysLineColor, kBlack);
    }
}

}  // namespace

bool IsScaledLogoMode() {
    return ReadQuietBootSetting() == kQuietBootScaled;
}

void DrawPostLogo() {
    // Other modules' pictures are drawn as they come; only our own logo is scaled and published.
    LogoPainter painter(IsScaledLogoMode());
    const bool read_into_capture = painter.ReadLogo(image::kPostLogo);
    // A logo that is not scaled, or that is larger than the capture, comes in a buffer of its own.
    const PoolBuffer logo = read_into_capture ? PoolBuffer{} : ReadFirmwareFileSection(image::kPostLogo);
    const bool has_logo = read_into_capture || logo;
    if (!has_logo) {
        painter.DropCapture();
    } else if (!read_into_capture) {
        painter.BlankCapture();
    }
    const bool scaled = painter.IsScaled();
    gLastLogoSize = {};
    if (has_logo) {
        if (scaled) {
            SetGopModeFromEdid();
        }
        const Placement placement = scaled ? Placement::kTopCenter : Placement::kCenter;
        if (read_into_capture) {
            painter.DrawReadLogo(placement);
        } else {
            painter.Draw(logo.span(), placement, 0, 0);
        }
    }
    for (const EFI_HANDLE handle : LocateHandles(OEM_BADGING_PROTOCOL::kGuid)) {
        if (auto* badging = HandleProtocol<OEM_BADGING_PROTOCOL>(handle)) {
            painter.DrawBadges(*badging);
        }
    }

    if (!painter.HasFailed() && scaled) {
        painter.PublishAsBgrt();
    }
    if (!painter.HasFailed() && !IsUhdScreen()) {
        DrawSetupKeysLine();
    }
    if (gGop) {
        gPostResolution = GetScreenResolution();
    }
}

void DrawUhdPostImage() {
    if (IsUhdScreen()) {
        DrawImage(ReadFirmwareFileSection(image::kPostLargeScreenHint).span(),
                  {.Where = Placement::kBottomCenter, .AllowModeChange = true});
    }
}
