#pragma once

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

    PixelSize Size() const { return size_; }
    std::span<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels();
    std::span<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Pixels() const;

private:
    PageBuffer buffer_;
    PixelSize size_;
};

// EFI_UNSUPPORTED for a file that is damaged or of a kind that they do not read, or EFI_OUT_OF_RESOURCES.
EFI_STATUS ConvertBmpToBlt(ByteSpan file, BltImage& image);
EFI_STATUS ConvertJpegToBlt(ByteSpan file, BltImage& image);

// Either of the two, by the file's signature.
EFI_STATUS ConvertImageToBlt(ByteSpan file, BltImage& image);

// For a module that hands over a picture without its size: the bytes that the BMP header claims, else none.
ByteSpan GetBmpFileBytes(const void* picture);
