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
    // The published logo's capture is taken first, the logo file is read into it, and the pictures are scaled in the
    // room that the file leaves: a buffer of their own cost as much again to take and give back as the scaling
    // itself, at every boot. Whether the logo is scaled is known only once its file has been read.
    LogoPainter() : capture_(PageBuffer::Allocate(kMinLogoCaptureSize)) {}

    void SetScaled(bool scaled) { scaled_ = scaled; }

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

    void DrawReadLogo(Placement placement) {
        const std::span<UINT8> room = capture_.span();
        Draw(room.first(logo_size_), placement, 0, 0,
             scaled_ ? room.subspan(std::min(logo_size_, room.size())) : std::span<UINT8>{});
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

    bool scaled_ = false;
    UINTN logo_size_ = 0;   // of the logo file at the capture's start
    bool is_first_ = true;  // Only the first picture may change the video mode.
    bool failed_ = false;
    PixelRect bounds_;
    PageBuffer capture_;  // blank but for the logo file between ReadLogo and DrawReadLogo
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
    // Other modules' pictures are drawn as they come; only our own logo is scaled and published. The logo file is
    // read first: the quiet-boot setting is asked for only when there is a logo.
    LogoPainter painter;
    const bool read_into_capture = painter.ReadLogo(image::kPostLogo);
    // A logo that is larger than the capture comes in a buffer of its own.
    const PoolBuffer logo = read_into_capture ? PoolBuffer{} : ReadFirmwareFileSection(image::kPostLogo);
    const bool has_logo = read_into_capture || logo;
    const bool scaled = has_logo && IsScaledLogoMode();
    painter.SetScaled(scaled);
    if (!read_into_capture) {
        if (scaled) {
            painter.BlankCapture();
        } else {
            painter.DropCapture();
        }
    }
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
    if (!scaled) {
        painter.DropCapture();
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
