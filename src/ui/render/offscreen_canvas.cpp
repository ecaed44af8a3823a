#include "ui/render/offscreen_canvas.h"

#include <SkBlitRow.h>
#include <SkCanvas.h>
#include <SkPaint.h>
#include <SkPath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "platform/pool.h"
#include "platform/state_reset.h"
#include "ui/render/pixel_arena.h"
#include "ui/render/pool_bitmap.h"
#include "ui/render/skia_geometry.h"

namespace {

// Pages make and drop canvases by the hundred, mostly in a few sizes, and the pool's cost grows with the size of a
// block: a dropped canvas's pixels wait here, within a budget, for the next canvas of the same size.
class SparePixels {
public:
    void* Take(size_t bytes) {
        accepting_ = true;
        const auto kept = std::span(spares_).first(count_);
        const auto spare = std::ranges::find(kept, bytes, &SPARE::Bytes);
        if (spare == kept.end()) {
            void* fresh = Arena().Allocate(bytes);
            return fresh ? fresh : AllocateZeroPool(bytes);
        }
        void* pixels = spare->Pixels;
        held_ -= bytes;
        *spare = spares_[--count_];
        return std::memset(pixels, 0, bytes);
    }

    void Give(void* pixels, size_t bytes) {
        if (!accepting_ || bytes > kLargestSpare || held_ + bytes > kMostHeld || count_ == spares_.size()) {
            Drop(pixels);
            return;
        }
        held_ += bytes;
        spares_[count_++] = {pixels, bytes};
    }

    void Reset() {
        Release();
        Arena().Reset();
    }

    // What is dropped from now on goes back to the pool, until the next canvas is made.
    void Release() {
        for (SPARE& spare : std::span(spares_).first(count_)) {
            Drop(std::exchange(spare.Pixels, nullptr));
        }
        count_ = 0;
        held_ = 0;
        accepting_ = false;
    }

private:
    // Never destroyed: canvases held by other modules' state may give their pixels back after this module's end.
    static CPixelArena& Arena() {
        static auto* const arena = new CPixelArena;
        return *arena;
    }

    void Drop(void* pixels) {
        if (!Arena().Free(pixels)) {
            FreePoolAndClear(&pixels);
        }
    }

    static constexpr size_t kMostHeld = 2 << 20;
    static constexpr size_t kLargestSpare = 256 << 10;

    struct SPARE {
        void* Pixels;
        size_t Bytes;
    };

    // Fixed, so that keeping a spare never takes memory of its own.
    std::array<SPARE, 64> spares_{};
    size_t count_ = 0;
    size_t held_ = 0;
    bool accepting_ = false;
};

SparePixels gSparePixels;

const StateReset kReset([] { gSparePixels.Reset(); });

bool AllocateCanvasPixels(SkBitmap& bitmap, int width, int height) {
    bitmap.reset();
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(UINT32);
    const size_t bytes = row_bytes * static_cast<size_t>(height);
    void* pixels = width > 0 && height > 0 ? gSparePixels.Take(bytes) : nullptr;
    if (!pixels) {
        return false;
    }
    const auto release = [](void* address, void* size) { gSparePixels.Give(address, reinterpret_cast<size_t>(size)); };
    return bitmap.installPixels(SkImageInfo::MakeN32Premul(width, height), pixels, row_bytes, nullptr, release,
                                reinterpret_cast<void*>(bytes));
}

void PaintStretched(SkCanvas& canvas, const SkBitmap& image, const UI_RECT& to) {
    SkPaint paint;
    paint.setFilterQuality(kLow_SkFilterQuality);
    canvas.drawBitmapRect(image, ToSkRect(to), &paint);
}

// What the library does with a picture that is only moved onto pixels clipped to a rectangle, without the cost of
// a drawing call, which every node's picture would pay at every frame: its own row blender, chosen as it chooses it.
// False where the drawing needs more, and the caller draws.
bool BlitMoved(SkCanvas& target, const SkBitmap& picture, UI_POINT origin, const SkPaint& paint) {
    if (paint.getColorFilter() || paint.getMaskFilter() || paint.getXfermode() || paint.getImageFilter() ||
        paint.getLooper() || paint.getShader() || picture.colorType() != kN32_SkColorType || !picture.getPixels()) {
        return false;
    }
    const SkMatrix& matrix = target.getTotalMatrix();
    const float dx = matrix.getTranslateX();
    const float dy = matrix.getTranslateY();
    SkPixmap screen;
    if ((matrix.getType() & ~SkMatrix::kTranslate_Mask) != 0 || dx != std::floor(dx) || dy != std::floor(dy) ||
        !target.isClipRect() || !target.peekPixels(&screen) || screen.colorType() != kN32_SkColorType) {
        return false;
    }
    // Pixels seen through a layer would be the ones under it.
    SkImageInfo layer;
    size_t layer_row_bytes = 0;
    SkIPoint layer_origin{};
    if (target.accessTopLayerPixels(&layer, &layer_row_bytes, &layer_origin) != screen.addr() ||
        layer_origin != SkIPoint::Make(0, 0)) {
        return false;
    }
    if (paint.nothingToDraw()) {
        return true;
    }
    const int left = origin.X + static_cast<int>(dx);
    const int top = origin.Y + static_cast<int>(dy);
    SkIRect area = SkIRect::MakeXYWH(left, top, picture.width(), picture.height());
    SkIRect clip;
    if (!target.getClipDeviceBounds(&clip) || !area.intersect(clip) || !area.intersect(screen.bounds())) {
        return true;
    }
    const U8CPU alpha = paint.getAlpha();
    const unsigned flags = (alpha != SK_AlphaOPAQUE ? SkBlitRow::kGlobalAlpha_Flag32 : 0) |
                           (picture.isOpaque() ? 0 : SkBlitRow::kSrcPixelAlpha_Flag32);
    const SkBlitRow::Proc32 blend = SkBlitRow::Factory32(flags);
    for (int y = area.top(); y < area.bottom(); ++y) {
        blend(screen.writable_addr32(area.left(), y), picture.getAddr32(area.left() - left, y - top), area.width(),
              alpha);
    }
    return true;
}

}  // namespace

int ImageWidth(const SkBitmap* image) {
    return image ? image->width() : 0;
}

int ImageHeight(const SkBitmap* image) {
    return image ? image->height() : 0;
}

COffscreenCanvas::COffscreenCanvas(int width, int height) : width_(width), height_(height) {}

COffscreenCanvas::~COffscreenCanvas() = default;

void COffscreenCanvas::Begin(UINT32 background_color, const SkBitmap* background_image, float scale, bool keep_contents,
                             bool opaque) {
    background_color_ = SkColorGetA(background_color) != 0 ? background_color : 0;
    background_image_ = background_image;
    scale_ = scale;
    opaque_ = opaque;
    kept_contents_ = keep_contents;
    drawn_ = false;
    if (background_color_ || background_image_ || keep_contents || opaque) {
        content_area_ = {0, 0, width_, height_};
    } else {
        content_area_ = {};
    }
    // Scaling a picture once is cheaper than at every composite.
    const bool stretched = background_image && (ImageWidth(background_image) != width_ ||
                                                ImageHeight(background_image) != height_ || scale != 1);
    if (keep_contents || stretched || opaque) {
        Materialize(keep_contents);
    }
}

void COffscreenCanvas::End() {
    if (!skia_ && !drawn_) {
        surface_.reset();
    } else if (surface_ && (opaque_ || SkColorGetA(background_color_) == SK_AlphaOPAQUE)) {
        surface_->setAlphaType(kOpaque_SkAlphaType);
    }
    skia_.reset();
}

std::span<UINT32> COffscreenCanvas::GetPixels() {
    if (!surface_) {
        surface_ = std::make_unique<SkBitmap>();
        if (!AllocateCanvasPixels(*surface_, width_, height_)) {
            surface_.reset();
            return {};
        }
    }
    content_area_ = {0, 0, width_, height_};
    return PixelsOf(*surface_);
}

std::optional<UINT32> COffscreenCanvas::GetFlatColor() const {
    if (surface_ || background_image_ || !background_color_) {
        return std::nullopt;
    }
    return background_color_;
}

std::optional<COffscreenCanvas::FRESH_START> COffscreenCanvas::GetFreshStart() const {
    if (drawn_ || kept_contents_ || background_image_) {
        return std::nullopt;
    }
    return FRESH_START{background_color_, scale_, opaque_};
}

// Every pixel is given, so the surface is left as it was, not cleared first as a drawing's would be.
bool COffscreenCanvas::CopyPixelsFrom(std::span<const UINT32> pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
        return false;
    }
    if (!surface_) {
        surface_ = std::make_unique<SkBitmap>();
        if (!AllocateCanvasPixels(*surface_, width_, height_)) {
            surface_.reset();
            return false;
        }
    } else if (!skia_) {
        surface_->setAlphaType(kPremul_SkAlphaType);
    }
    std::ranges::copy(pixels, PixelsOf(*surface_).begin());
    surface_->notifyPixelsChanged();
    content_area_ = {0, 0, width_, height_};
    drawn_ = true;
    return true;
}

std::span<const UINT32> COffscreenCanvas::GetDrawnPixels() const {
    return drawn_ && surface_ ? PixelsOf(*surface_) : std::span<const UINT32>{};
}

void COffscreenCanvas::Materialize(bool keep_contents) {
    if (!surface_) {
        surface_ = std::make_unique<SkBitmap>();
        if (!AllocateCanvasPixels(*surface_, width_, height_)) {
            surface_.reset();
            skia_ = std::make_unique<SkCanvas>();
            return;
        }
    } else {
        surface_->setAlphaType(kPremul_SkAlphaType);
        if (!keep_contents) {
            surface_->eraseColor(SK_ColorTRANSPARENT);
        }
    }
    skia_ = std::make_unique<SkCanvas>(*surface_);
    skia_->scale(scale_, scale_);
    if (background_color_) {
        skia_->drawColor(background_color_);
    }
    if (background_image_) {
        PaintStretched(*skia_, *background_image_, {0, 0, width_, height_});
    }
}

SkCanvas& COffscreenCanvas::Skia(const UI_RECT& area) {
    const UI_RECT whole{0, 0, width_, height_};
    content_area_ = scale_ == 1 ? content_area_.Union(area.Intersection(whole)) : whole;
    // Without a canvas yet, what was drawn since Begin can only be pixels copied in: they are the whole picture so far,
    // background included.
    const bool copied = !skia_ && drawn_;
    drawn_ = true;
    if (copied) {
        skia_ = std::make_unique<SkCanvas>(*surface_);
        skia_->scale(scale_, scale_);
    } else if (!skia_) {
        Materialize(false);
    }
    return *skia_;
}

void COffscreenCanvas::FillRect(const UI_RECT& rect, UINT32 color) {
    if (!rect.IsEmpty() && SkColorGetA(color) != 0) {
        SkPaint paint;
        paint.setColor(color);
        Skia(rect).drawRect(ToSkRect(rect), paint);
    }
}

void COffscreenCanvas::DrawImage(const SkBitmap* image, int x, int y) {
    DrawImage(image, UI_RECT::FromSize(x, y, ImageWidth(image), ImageHeight(image)));
}

void COffscreenCanvas::DrawImage(const SkBitmap* image, const UI_RECT& to) {
    if (image) {
        PaintStretched(Skia(to), *image, to);
    }
}

void COffscreenCanvas::DrawPolyline(std::span<const UI_POINT> points, UINT32 color, int width) {
    if (points.size() < 2) {
        return;
    }
    SkPath path;
    path.moveTo(ToSkPoint(points.front()));
    for (const UI_POINT& point : points.subspan(1)) {
        path.lineTo(ToSkPoint(point));
    }
    // A line of odd width is sharp only through the middle of its pixels.
    if (width == 0 || width % 2 != 0) {
        path.offset(SK_ScalarHalf, SK_ScalarHalf);
    }
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(color);
    paint.setStyle(SkPaint::kStroke_Style);
    paint.setStrokeJoin(SkPaint::kRound_Join);
    paint.setStrokeWidth(static_cast<float>(width));
    Skia().drawPath(path, paint);
}

void COffscreenCanvas::PaintOnto(SkCanvas& target, UI_POINT origin, const SkPaint& paint) const {
    const SkPoint corner = ToSkPoint(origin);
    if (surface_) {
        if (!BlitMoved(target, *surface_, origin, paint)) {
            target.drawBitmap(*surface_, corner.x(), corner.y(), &paint);
        }
        return;
    }
    if (background_color_) {
        SkPaint fill = paint;
        fill.setColor(
            SkColorSetA(background_color_, SkColorGetA(background_color_) * paint.getAlpha() / SK_AlphaOPAQUE));
        target.drawRect(ToSkRect(UI_RECT::FromSize(origin.X, origin.Y, width_, height_)), fill);
    }
    if (background_image_) {
        target.drawBitmap(*background_image_, corner.x(), corner.y(), &paint);
    }
}
