#include "boot/graphics/post_pictures.h"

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

    void Draw(ByteSpan file, Placement placement, INTN x, INTN y) {
        DrawnImage drawn;
        const ImageOptions options{.Where = placement,
                                   .X = x,
                                   .Y = y,
                                   .AllowModeChange = std::exchange(is_first_, false),
                                   .FitLogoBox = scaled_,
                                   .ScaleRoom = capture_.span()};
        failed_ |= EFI_ERROR(DrawImage(file, options, &drawn));
        bounds_ = UniteRects(bounds_, drawn.Area);
        gLastLogoSize = drawn.DecodedSize;
    }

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
    bool scaled_;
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
    const PoolBuffer logo = ReadFirmwareFileSection(image::kPostLogo);
    // Other modules' pictures are drawn as they come; only our own logo is scaled and published.
    const bool scaled = logo && IsScaledLogoMode();
    LogoPainter painter(scaled);
    gLastLogoSize = {};
    if (logo) {
        if (scaled) {
            SetGopModeFromEdid();
        }
        painter.Draw(logo.span(), scaled ? Placement::kTopCenter : Placement::kCenter, 0, 0);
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
