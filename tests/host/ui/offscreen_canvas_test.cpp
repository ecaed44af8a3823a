// A node's picture lands on the screen exactly as the graphics library would draw it, however it is moved, clipped and
// faded.

#include "ui/render/offscreen_canvas.h"

#include <SkCanvas.h>
#include <SkColorFilter.h>
#include <gtest/gtest.h>

#include <random>

#include "tests/support/machine.h"

namespace {

// The screen is larger than the 40 by 30 picture drawn onto it, so background stays in view around
// the picture and is compared too.
constexpr int kScreenWidth = 64;
constexpr int kScreenHeight = 48;

// One way of drawing the picture. Clip, the shifts and Rotated act on the canvas through Place,
// Alpha and Filtered act on the paint through PaintOf, and Origin goes to the drawing call itself.
// The defaults stand for an unmoved canvas and a plain, fully opaque paint.
struct Placement {
    const char* Name;
    UI_POINT Origin;
    SkIRect Clip;
    SkScalar ShiftX = 0;
    SkScalar ShiftY = 0;
    U8CPU Alpha = 0xFF;
    bool Rotated = false;
    bool Filtered = false;
};

// Scales each colour channel by the pixel's alpha, so that none exceeds it, as premultiplied
// pixels require.
std::vector<UINT32> Premultiplied(size_t count, std::mt19937& random, bool opaque) {
    std::vector<UINT32> pixels(count);
    for (UINT32& pixel : pixels) {
        const UINT32 value = random();
        // The low two bits choose the alpha, so clear, opaque and half-clear pixels turn up often
        // beside arbitrary ones. For 0x40C08002 they are 2, which gives alpha 0x80; the channels
        // C0, 80 and 02 shrink to 60, 40 and 01, and the pixel is 0x80604001.
        const UINT32 alpha = opaque ? 0xFF : std::array<UINT32, 4>{0, 0xFF, 0x80, value >> 24}[value & 3];
        const auto channel = [&](int shift) { return ((value >> shift) & 0xFF) * alpha / 0xFF; };
        pixel = alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
    return pixels;
}

SkBitmap Screen(const std::vector<UINT32>& start) {
    SkBitmap screen;
    screen.allocN32Pixels(kScreenWidth, kScreenHeight);
    std::copy(start.begin(), start.end(), static_cast<UINT32*>(screen.getPixels()));
    return screen;
}

void Place(SkCanvas& canvas, const Placement& placement) {
    // The clip is set before the canvas moves, so it stays in screen coordinates. In "moved by the
    // canvas" the picture's origin lands on (1 + 9, 1 + 4) = (10, 5) while the clip remains at (2,
    // 3).
    canvas.clipRect(SkRect::Make(placement.Clip));
    canvas.translate(placement.ShiftX, placement.ShiftY);
    if (placement.Rotated) {
        canvas.rotate(10);
    }
}

SkPaint PaintOf(const Placement& placement) {
    SkPaint paint;
    paint.setAlpha(placement.Alpha);
    if (placement.Filtered) {
        paint.setColorFilter(SkColorFilter::MakeModeFilter(0x80FF0000, SkXfermode::kSrcOver_Mode));
    }
    return paint;
}

TEST(OffscreenCanvas, APictureLandsAsTheLibraryDrawsIt) {
    Machine machine;
    // The fixed seed gives the same pixels on every run, so a reported mismatch can be reproduced.
    std::mt19937 random(7);
    const std::vector<UINT32> background = Premultiplied(size_t{kScreenWidth} * kScreenHeight, random, false);
    const Placement placements[] = {
        {"inside", {5, 7}, {0, 0, kScreenWidth, kScreenHeight}},
        {"over every edge", {-6, -4}, {0, 0, kScreenWidth, kScreenHeight}},
        {"clipped", {3, 2}, {10, 5, 30, 20}},
        {"clipped away", {3, 2}, {50, 40, 60, 44}},
        {"moved by the canvas", {1, 1}, {2, 3, 60, 40}, 9, 4},
        {"half a pixel off", {1, 1}, {0, 0, kScreenWidth, kScreenHeight}, 0.5f, 0},
        {"faded", {4, 4}, {0, 0, kScreenWidth, kScreenHeight}, 0, 0, 0x80},
        {"invisible", {4, 4}, {0, 0, kScreenWidth, kScreenHeight}, 0, 0, 0},
        {"turned", {8, 6}, {0, 0, kScreenWidth, kScreenHeight}, 0, 0, 0xFF, true},
        {"tinted", {2, 9}, {0, 0, kScreenWidth, kScreenHeight}, 0, 0, 0xFF, false, true},
    };
    for (const bool opaque : {false, true}) {
        COffscreenCanvas picture(40, 30);
        picture.Begin(0, nullptr, 1, false, opaque);
        ASSERT_TRUE(picture.CopyPixelsFrom(Premultiplied(40 * 30, random, opaque)));
        picture.End();
        for (const Placement& placement : placements) {
            const std::string name = std::string(placement.Name) + (opaque ? ", opaque" : ", translucent");
            // Both screens start from the same partly translucent background, so blending with
            // what lies beneath is compared as well.
            SkBitmap ours = Screen(background);
            SkCanvas our_canvas(ours);
            Place(our_canvas, placement);
            picture.PaintOnto(our_canvas, placement.Origin, PaintOf(placement));

            // The library's own drawing of the same pixels, from a bitmap of its own.
            SkBitmap copy;
            // The bitmap gets the same opacity as the picture, since the library may draw an
            // opaque bitmap without blending.
            copy.allocN32Pixels(40, 30, opaque);
            // The expected drawing starts from the pixels the picture really holds, so a
            // difference can only come from placing and blending them.
            const std::span<const UINT32> drawn = picture.GetDrawnPixels();
            std::copy(drawn.begin(), drawn.end(), static_cast<UINT32*>(copy.getPixels()));
            SkBitmap expected = Screen(background);
            SkCanvas expected_canvas(expected);
            Place(expected_canvas, placement);
            const SkPaint paint = PaintOf(placement);
            expected_canvas.drawBitmap(copy, static_cast<SkScalar>(placement.Origin.X),
                                       static_cast<SkScalar>(placement.Origin.Y), &paint);

            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    // The match must be exact to the bit; a rounding difference of one in a single
                    // channel fails.
                    ASSERT_EQ(*ours.getAddr32(x, y), *expected.getAddr32(x, y)) << name << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
