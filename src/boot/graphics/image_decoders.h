#pragma once

#include <optional>
#include <span>

#include "platform/bytes.h"
#include "platform/pages.h"
#include "platform/pool.h"
#include "platform/uefi/graphics.h"

struct PixelSize {
    UINTN Width = 0;
    UINTN Height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Pixels for the Graphics Output protocol, top row first.
class BltImage {
public:
    // Black pixels. False, and an empty image, when memory runs out.
    [[nodiscard]] bool Allocate(PixelSize size);
    // Pixels at the end of memory that another buffer owns, as they are. False, and an empty image, where the room is
    // too small.
    [[nodiscard]] bool Borrow(std::span<UINT8> room, PixelSize size);

    PixelSize Size() const { return size_; }
    std::span<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels();
    std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels() const;

private:
    PageBuffer buffer_;
    std::span<UINT8> room_;  // borrowed, in place of buffer_
    PixelSize size_;
};

// The rows of a BMP of 24 or 32 bits a pixel, as they lie in the file: a picture that is only scaled need not be
// decoded into a buffer of its own first.
class TrueColorBmp {
public:
    // Nothing for a file that ConvertBmpToBlt refuses, or one of another depth.
    static std::optional<TrueColorBmp> View(ByteSpan file);

    PixelSize Size() const { return size_; }
    // Blue, Green and Red first in each of a row's pixels, which are Step() bytes apart; row 0 is the top one.
    ByteSpan Row(UINTN y) const { return rows_.subspan((size_.Height - 1 - y) * row_size_, size_.Width * step_); }
    size_t Step() const { return step_; }

private:
    TrueColorBmp(PixelSize size, ByteSpan rows, size_t row_size, size_t step)
        : size_(size), rows_(rows), row_size_(row_size), step_(step) {}

    PixelSize size_;
    ByteSpan rows_;
    size_t row_size_;
    size_t step_;
};

// EFI_UNSUPPORTED for a file that is damaged or of a kind that they do not read, or EFI_OUT_OF_RESOURCES.
EFI_STATUS ConvertBmpToBlt(ByteSpan file, BltImage& image);
EFI_STATUS ConvertJpegToBlt(ByteSpan file, BltImage& image);

// Either of the two, by the file's signature.
EFI_STATUS ConvertImageToBlt(ByteSpan file, BltImage& image);

// For a module that hands over a picture without its size: the bytes that the BMP header claims, else none.
ByteSpan GetBmpFileBytes(const void* picture);
