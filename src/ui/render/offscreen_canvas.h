#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/uefi/types.h"
#include "ui/geometry.h"

class SkBitmap;
class SkCanvas;
class SkPaint;

// The size of an image; 0 for none.
int ImageWidth(const SkBitmap* image);
int ImageHeight(const SkBitmap* image);

// What one node shows. Its pixels are allocated only when the element really draws, so the many nodes that are empty,
// one colour or one picture cost no memory. Colours are ARGB.
class COffscreenCanvas {
public:
    COffscreenCanvas(int width, int height);
    ~COffscreenCanvas();

    int Width() const { return width_; }
    int Height() const { return height_; }

    // For what the operations below cannot draw. When memory is short it is a canvas that draws nothing.
    SkCanvas& Skia() { return Skia({0, 0, width_, height_}); }
    // The same with a promise to stay inside `area`, which saves compositing the rest.
    SkCanvas& Skia(const UI_RECT& area);

    void FillRect(const UI_RECT& rect, UINT32 color);
    // At its own size, or stretched over `to`. A null image draws nothing.
    void DrawImage(const SkBitmap* image, int x, int y);
    void DrawImage(const SkBitmap* image, const UI_RECT& to);
    // Connected, anti-aliased lines; width 0 is a hairline.
    void DrawPolyline(std::span<const UI_POINT> points, UINT32 color, int width);

    // The node's side. Begin starts a new picture, over the last one when `keep_contents` is set. An opaque picture
    // covers what lies under it, pixels left transparent included.
    void Begin(UINT32 background_color, const SkBitmap* background_image, float scale, bool keep_contents,
               bool opaque = false);
    void End();
    // Paints the picture with its corner at `origin`; `paint` carries the alpha and the colour filter.
    void PaintOnto(SkCanvas& target, UI_POINT origin, const SkPaint& paint) const;
    // The one colour that the picture is, when it is nothing but its background colour.
    std::optional<UINT32> GetFlatColor() const;
    // The part that is not wholly transparent.
    UI_RECT GetContentArea() const { return content_area_; }
    bool HasPixels() const { return surface_ != nullptr; }
    // The whole picture's pixels, for writing directly; empty when memory is short.
    std::span<UINT32> GetPixels();

    // What a picture started from, as long as nothing has been drawn since Begin: the same drawing over the same start
    // gives the same pixels. There is none over kept contents or a background picture.
    struct FRESH_START {
        UINT32 BackgroundColor;
        float Scale;
        bool Opaque;
        bool operator==(const FRESH_START&) const = default;
    };
    std::optional<FRESH_START> GetFreshStart() const;
    // Draws `pixels`, the whole of a picture of this size, as they are; false when they do not fit or memory is short.
    bool CopyPixelsFrom(std::span<const UINT32> pixels);
    // The pixels drawn since Begin; empty when nothing has been.
    std::span<const UINT32> GetDrawnPixels() const;

private:
    void Materialize(bool keep_contents);

    int width_;
    int height_;
    UINT32 background_color_ = 0;
    const SkBitmap* background_image_ = nullptr;
    float scale_ = 1;
    bool opaque_ = false;
    bool kept_contents_ = false;
    bool drawn_ = false;
    UI_RECT content_area_;
    std::unique_ptr<SkBitmap> surface_;
    std::unique_ptr<SkCanvas> skia_;  // Only between the first drawing and End.
};
