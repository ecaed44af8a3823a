#pragma once

#include <optional>

#include "boot/graphics/image_decoders.h"

// Pictures on gGop before any graphical setup exists. Without gGop nothing is drawn.

// Where an image goes; x and y are its distances from the named edges. Other modules pass these numbers, and any
// other number counts as kAtPosition.
enum class Placement : UINT32 {
    kTopLeft = 0,
    kTopCenter = 1,
    kTopRight = 2,
    kRightCenter = 3,
    kBottomRight = 4,
    kBottomCenter = 5,
    kBottomLeft = 6,
    kLeftCenter = 7,
    kCenter = 8,  // A small image is centred on the logo line instead.
    kAtPosition = 9,
};

struct PixelRect {
    UINTN X = 0;
    UINTN Y = 0;
    UINTN Width = 0;
    UINTN Height = 0;

    bool IsEmpty() const { return Width == 0 || Height == 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ImageOptions {
    Placement Where = Placement::kAtPosition;
    INTN X = 0;
    INTN Y = 0;
    bool AllowModeChange = false;  // To the mode nearest an image that is too large.
    bool FitLogoBox = false;       // Scale to 40 % of the screen; kTopCenter then centres on the logo line.
    // Blank memory that a fitted picture may be scaled into instead of a buffer of its own; it is left blank again.
    std::span<UINT8> ScaleRoom;
};

// The least that CaptureLogoAsBmp allocates.
inline constexpr UINTN kMinLogoCaptureSize = 0x400000;

struct DrawnImage {
    PixelSize DecodedSize;
    PixelRect Area;  // What it covers of the screen; empty when nothing was drawn.
};

// The resolution in effect when the last POST picture was drawn.
extern PixelSize gPostResolution;

// 0 x 0 without gGop.
PixelSize GetScreenResolution();

// Among equally near modes the last one wins.
void SetGopModeNearest(PixelSize wanted);

// Decodes a BMP or JPEG file and places it. An unscaled image larger than the screen is left out, with success.
EFI_STATUS DrawImage(ByteSpan file, const ImageOptions& options, DrawnImage* drawn = nullptr);

// Draws the part of the pixels (`size.Width` to a row) that falls on the screen, and returns that area.
PixelRect PlaceImage(std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels, PixelSize size, Placement placement, INTN x,
                     INTN y);

// The size that `image` has, and the row at which it starts, when it is fitted into the logo box of `screen`.
PixelSize FitIntoLogoBox(PixelSize image, PixelSize screen);
INTN CenterOnLogoLine(UINTN height, PixelSize screen);

void ScaleBitmapBilinear(const BltImage& source, BltImage& target);

// The smallest rectangle that holds both; an empty one adds nothing.
PixelRect UniteRects(const PixelRect& a, const PixelRect& b);

// That area of the screen as a 24-bit BMP file in a buffer of at least 4 MiB; empty on failure. A zero-filled
// `blank_buffer` of the size needed is used in place of a new one.
PageBuffer CaptureLogoAsBmp(const PixelRect& area, PageBuffer blank_buffer = {});
