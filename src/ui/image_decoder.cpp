#include "ui/image_decoder.h"

#include <SkCodec.h>
#include <SkStream.h>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "codec/jpeg.h"
#include "ui/png_image_data.h"
#include "ui/render/pool_bitmap.h"

namespace {

constexpr UINT32 kLongestSide = 4096;
constexpr UINT64 kMostPixels = 2560 * 1600;

constexpr std::array<UINT8, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<UINT8, 4> kPngSignature{0x89, 'P', 'N', 'G'};
constexpr std::array<UINT8, 2> kBmpSignature{'B', 'M'};

// The oldest info header, whose sides are 16-bit.
constexpr UINT32 kBmpCoreHeaderSize = 12;

struct PACKED BmpStart {
    UINT16 Signature;
    UINT32 FileSize;
    UINT32 Reserved;
    UINT32 PixelOffset;
    UINT32 InfoHeaderSize;
};
static_assert(offsetof(BmpStart, PixelOffset) == 10 && sizeof(BmpStart) == 18);

bool StartsWith(ByteSpan file, ByteSpan signature) {
    return file.size() >= signature.size() && Equal(file.first(signature.size()), signature);
}

bool AllocateImage(SkBitmap& bitmap, UINT32 width, UINT32 height) {
    return width <= kLongestSide && height <= kLongestSide && UINT64{width} * height <= kMostPixels &&
           AllocateBitmap(bitmap, static_cast<int>(width), static_cast<int>(height));
}

bool DecodeJpeg(ByteSpan file, SkBitmap& bitmap) {
    const std::optional<JpegSize> size = ReadJpegSize(file, JpegRules::kStrictJfif);
    if (!size || !AllocateImage(bitmap, size->Width, size->Height) ||
        !DecodeJpegImage(file, JpegRules::kStrictJfif, PixelsOf(bitmap))) {
        return false;
    }
    MakeOpaque(bitmap);
    return true;
}

bool ReadPixels(SkCodec& codec, const SkImageInfo& format, const SkBitmap& bitmap) {
    if (codec.getEncodedFormat() != kPNG_SkEncodedFormat) {
        return codec.getPixels(format, bitmap.getPixels(), bitmap.rowBytes()) == SkCodec::kSuccess;
    }
    // Asked for the whole picture, the PNG codec leaks its row buffer when the file breaks off.
    return codec.startScanlineDecode(format) == SkCodec::kSuccess &&
           codec.getScanlines(bitmap.getPixels(), bitmap.height(), bitmap.rowBytes()) == bitmap.height();
}

bool DecodeWithSkia(ByteSpan file, SkBitmap& bitmap) {
    const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(new SkMemoryStream(file.data(), file.size())));
    if (!codec || !AllocateImage(bitmap, codec->getInfo().width(), codec->getInfo().height())) {
        return false;
    }
    const SkAlphaType alpha = codec->getInfo().isOpaque() ? kOpaque_SkAlphaType : kPremul_SkAlphaType;
    const SkImageInfo wanted = codec->getInfo().makeColorType(kN32_SkColorType).makeAlphaType(alpha);
    if (!ReadPixels(*codec, wanted, bitmap)) {
        return false;
    }
    // An opaque picture is copied instead of blended, and spares painting what lies under it. A format without alpha
    // is opaque already, and its pixels need not be looked through.
    if (alpha == kOpaque_SkAlphaType || SkBitmap::ComputeIsOpaque(bitmap)) {
        bitmap.setAlphaType(kOpaque_SkAlphaType);
    }
    return true;
}

// Skia's decoders of interlaced PNG, by scanlines or whole, lose their buffer of the whole picture when libpng stops
// half-way through the data, so only a file that libpng can read through reaches them.
bool DecodePng(ByteSpan file, SkBitmap& bitmap) {
    return (!IsInterlacedPng(file) || HasWholePngImageData(file)) && DecodeWithSkia(file, bitmap);
}

template <typename Side>
std::optional<std::pair<INT64, INT64>> LoadBmpSides(ByteSpan file) {
    const std::optional<Side> width = Load<Side>(file, sizeof(BmpStart));
    const std::optional<Side> height = Load<Side>(file, sizeof(BmpStart) + sizeof(Side));
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair<INT64, INT64>{*width, *height};
}

// Every info header after the oldest has 32-bit sides, a negative height meaning top-down.
bool BmpSidesFit(ByteSpan file, UINT32 info_header_size) {
    const auto sides = info_header_size == kBmpCoreHeaderSize ? LoadBmpSides<INT16>(file) : LoadBmpSides<INT32>(file);
    if (!sides) {
        return false;
    }
    const INT64 width = sides->first < 0 ? -sides->first : sides->first;
    const INT64 height = sides->second < 0 ? -sides->second : sides->second;
    return width <= kLongestSide && height <= kLongestSide && static_cast<UINT64>(width * height) <= kMostPixels;
}

// Skia allocates by these fields, a row buffer by the width among them, before it finds the data missing, and
// cannot survive a failed allocation.
bool DecodeBmp(ByteSpan file, SkBitmap& bitmap) {
    const std::optional<BmpStart> start = Load<BmpStart>(file);
    return start && start->FileSize <= file.size() && start->PixelOffset <= file.size() &&
           start->InfoHeaderSize <= file.size() && BmpSidesFit(file, start->InfoHeaderSize) &&
           DecodeWithSkia(file, bitmap);
}

using ImageDecoder = bool (*)(ByteSpan file, SkBitmap& bitmap);

ImageDecoder CreateImageDecoder(ByteSpan file) {
    if (StartsWith(file, kBmpSignature)) {
        return DecodeBmp;
    }
    if (StartsWith(file, kJpegSignature)) {
        return DecodeJpeg;
    }
    return StartsWith(file, kPngSignature) ? DecodePng : nullptr;
}

}  // namespace

std::unique_ptr<SkBitmap> DecodeImage(ByteSpan file) {
    const ImageDecoder decode = CreateImageDecoder(file);
    auto bitmap = std::make_unique<SkBitmap>();
    return decode && decode(file, *bitmap) ? std::move(bitmap) : nullptr;
}
