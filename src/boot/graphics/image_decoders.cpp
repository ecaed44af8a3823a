#include "boot/graphics/image_decoders.h"

#include "boot/graphics/bmp_header.h"
#include "codec/jpeg.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr UINT64 kPixelLimit = 0x40000000;
constexpr UINT16 kMaxPaletteDepth = 8;

bool IsKnownDepth(UINT16 bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// The Blue, Green and Red bytes of pixel `x` of a row; nothing for a palette entry that lies outside the file.
std::optional<ByteSpan> FindColor(ByteSpan file, ByteSpan row, UINTN x, UINT16 bits) {
    constexpr size_t kColorSize = 3;
    const size_t byte = x * bits / 8;
    if (bits > kMaxPaletteDepth) {
        return row.subspan(byte, kColorSize);
    }
    const size_t index = row[byte] >> (8 - bits - x * bits % 8) & ((1U << bits) - 1);
    return Slice(file, sizeof(BMP_HEADER) + index * sizeof(Pixel), kColorSize);
}

}  // namespace

bool BltImage::Allocate(PixelSize size) {
    room_ = {};
    buffer_ = PageBuffer::Allocate(size.Width * size.Height * sizeof(Pixel));
    size_ = buffer_ ? size : PixelSize{};
    return static_cast<bool>(buffer_);
}

bool BltImage::Borrow(std::span<UINT8> room, PixelSize size) {
    buffer_ = {};
    room_ = {};
    size_ = {};
    if (room.size() < alignof(Pixel)) {
        return false;
    }
    // The pixels end where the room does, on a pixel's alignment.
    const size_t usable = room.size() - (reinterpret_cast<UINTN>(room.data()) + room.size()) % alignof(Pixel);
    size_t bytes = 0;
    if (__builtin_mul_overflow(size.Width * size.Height, sizeof(Pixel), &bytes) || bytes == 0 || bytes > usable) {
        return false;
    }
    room_ = room.subspan(usable - bytes, bytes);
    size_ = size;
    return true;
}

std::span<Pixel> BltImage::Pixels() {
    UINT8* data = room_.empty() ? buffer_.data() : room_.data();
    return {reinterpret_cast<Pixel*>(data), size_.Width * size_.Height};
}

std::span<const Pixel> BltImage::Pixels() const {
    const UINT8* data = room_.empty() ? buffer_.data() : room_.data();
    return {reinterpret_cast<const Pixel*>(data), size_.Width * size_.Height};
}

namespace {

struct CheckedBmp {
    BMP_HEADER Header;
    PixelSize Size;
    ByteSpan Rows;  // bottom row first, each RowSize() bytes
};

std::optional<CheckedBmp> CheckBmp(ByteSpan file) {
    const std::optional<BMP_HEADER> header = Load<BMP_HEADER>(file);
    if (!header || header->Signature != BMP_HEADER::kSignature || header->Compression != 0 ||
        !IsKnownDepth(header->BitsPerPixel)) {
        return std::nullopt;
    }
    const PixelSize size{header->Width, header->Height};
    const UINT64 pixel_count = size.Width * size.Height;
    if (pixel_count == 0 || pixel_count >= kPixelLimit) {
        return std::nullopt;
    }
    const std::optional<ByteSpan> rows = Slice(file, header->PixelOffset, header->RowSize() * size.Height);
    if (!rows) {
        return std::nullopt;
    }
    return CheckedBmp{*header, size, *rows};
}

}  // namespace

std::optional<TrueColorBmp> TrueColorBmp::View(ByteSpan file) {
    const std::optional<CheckedBmp> bmp = CheckBmp(file);
    if (!bmp || bmp->Header.BitsPerPixel <= kMaxPaletteDepth) {
        return std::nullopt;
    }
    return TrueColorBmp(bmp->Size, bmp->Rows, bmp->Header.RowSize(), bmp->Header.BitsPerPixel / 8);
}

EFI_STATUS ConvertBmpToBlt(ByteSpan file, BltImage& image) {
    const std::optional<CheckedBmp> bmp = CheckBmp(file);
    if (!bmp) {
        return EFI_UNSUPPORTED;
    }
    const BMP_HEADER& header = bmp->Header;
    const PixelSize size = bmp->Size;
    if (!image.Allocate(size)) {
        return EFI_OUT_OF_RESOURCES;
    }

    const std::span<Pixel> pixels = image.Pixels();
    for (UINTN y = 0; y < size.Height; ++y) {
        const ByteSpan row = bmp->Rows.subspan((size.Height - 1 - y) * header.RowSize(), header.RowSize());
        const std::span<Pixel> line = pixels.subspan(y * size.Width, size.Width);
        if (header.BitsPerPixel > kMaxPaletteDepth) {
            // Row sizes come from the header, so a whole row of colours lies in the file: a picture on the POST screen
            // is drawn at every boot, where checking each pixel on its own costs tens of milliseconds.
            const size_t step = header.BitsPerPixel / 8;
            for (UINTN x = 0; x < size.Width; ++x) {
                const UINT8* color = row.data() + x * step;
                line[x] = {color[0], color[1], color[2], 0};
            }
            continue;
        }
        for (UINTN x = 0; x < size.Width; ++x) {
            const std::optional<ByteSpan> color = FindColor(file, row, x, header.BitsPerPixel);
            if (!color) {
                return EFI_UNSUPPORTED;
            }
            line[x] = {(*color)[0], (*color)[1], (*color)[2], 0};
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS ConvertJpegToBlt(ByteSpan file, BltImage& image) {
    const std::optional<JpegSize> size = ReadJpegSize(file, JpegRules::kBaseline);
    if (!size) {
        return EFI_UNSUPPORTED;
    }
    if (!image.Allocate({size->Width, size->Height})) {
        return EFI_OUT_OF_RESOURCES;
    }
    // In memory 0x00RRGGBB is Blue, Green, Red, Reserved.
    const std::span pixels(reinterpret_cast<UINT32*>(image.Pixels().data()), image.Pixels().size());
    return DecodeJpegImage(file, JpegRules::kBaseline, pixels) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ConvertImageToBlt(ByteSpan file, BltImage& image) {
    return Load<UINT16>(file) == BMP_HEADER::kSignature ? ConvertBmpToBlt(file, image) : ConvertJpegToBlt(file, image);
}

ByteSpan GetBmpFileBytes(const void* picture) {
    const auto* bytes = static_cast<const UINT8*>(picture);
    if (!bytes || Load<UINT16>({bytes, sizeof(UINT16)}) != BMP_HEADER::kSignature) {
        return {};
    }
    return {bytes, Load<BMP_HEADER>({bytes, sizeof(BMP_HEADER)})->FileSize};
}
