// The short way through plain 8-bit RGB and RGBA pictures gives what the graphics library's decoder gives, and leaves
// every file with a flaw or an unusual chunk to that decoder.

#include <SkBitmap.h>
#include <SkCodec.h>
#include <SkStream.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <functional>

#include "platform/bytes.h"
#include "tests/support/machine.h"
#include "ui/image_decoder.h"
#include "ui/png_image_data.h"

namespace {

using Pixel = std::function<UINT32(UINT32 x, UINT32 y)>;  // 0xAARRGGBB, not premultiplied

// Every alpha from clear to opaque, over colours that change from pixel to pixel, so that each filter has work.
UINT32 Varied(UINT32 x, UINT32 y) {
    // Where x * 37 + y * 11 divides by five the pixel is opaque; elsewhere the alpha varies. Pixel
    // (1, 0) gives 37 % 5 = 2, hence alpha 29 with red 13, green 3 and blue 5, or 0x1D0D0305.
    const UINT32 alpha = (x * 37 + y * 11) % 5 == 0 ? 0xFF : (x * 29 + y * 17) % 256;
    return alpha << 24 | (x * 13 + y * 7) % 256 << 16 | (x * y + 3) % 256 << 8 | (x * 5 + y * 31) % 256;
}

// Encodes a picture in memory with libpng at 8 bits a channel. `filters` is a mask of allowed row
// filters, and `extra` may set further chunks.
Bytes WritePng(UINT32 width, UINT32 height, int color_type, int filters, const Pixel& pixel,
               const std::function<void(png_structp, png_infop)>& extra = {}) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, and the caller then gets an empty
    // file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &file,
        [](png_structp writer, png_bytep data, size_t size) {
            auto& out = *static_cast<Bytes*>(png_get_io_ptr(writer));
            out.insert(out.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    // This has to come after the image header is set and before the picture is written, so that
    // chunks set here go into the file.
    if (extra) {
        extra(png, info);
    }
    const int channels = color_type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    std::vector<Bytes> rows(height, Bytes(size_t{width} * channels));
    std::vector<png_bytep> row_pointers;
    for (UINT32 y = 0; y < height; ++y) {
        for (UINT32 x = 0; x < width; ++x) {
            const UINT32 argb = pixel(x, y);
            // PNG stores red, green, blue and alpha in that order. For RGB only the first three
            // bytes are copied, so the alpha is dropped.
            const png_byte rgba[] = {static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                                     static_cast<png_byte>(argb), static_cast<png_byte>(argb >> 24)};
            std::copy_n(rgba, channels, &rows[y][size_t{x} * channels]);
        }
        // The rows were all allocated beforehand and are not resized, so these pointers stay valid
        // until the write.
        row_pointers.push_back(rows[y].data());
    }
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// What the library's own decoder makes of the file, by the same rules as the driver's use of it.
std::unique_ptr<SkBitmap> LibraryDecode(ByteSpan file) {
    // The codec takes over the stream, which reads the caller's bytes without copying them, so the
    // file must outlive the codec.
    const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(new SkMemoryStream(file.data(), file.size())));
    if (!codec) {
        return nullptr;
    }
    const SkAlphaType alpha = codec->getInfo().isOpaque() ? kOpaque_SkAlphaType : kPremul_SkAlphaType;
    const SkImageInfo wanted = codec->getInfo().makeColorType(kN32_SkColorType).makeAlphaType(alpha);
    auto bitmap = std::make_unique<SkBitmap>();
    bitmap->allocPixels(wanted);
    // Fewer rows than the picture's height count as failure, so a file that is cut short gives no
    // bitmap instead of a partial one.
    if (codec->startScanlineDecode(wanted) != SkCodec::kSuccess ||
        codec->getScanlines(bitmap->getPixels(), bitmap->height(), bitmap->rowBytes()) != bitmap->height()) {
        return nullptr;
    }
    // An RGBA file whose pixels all turn out opaque is marked opaque as well, and the comparison
    // of alpha types relies on this.
    if (alpha == kOpaque_SkAlphaType || SkBitmap::ComputeIsOpaque(*bitmap)) {
        bitmap->setAlphaType(kOpaque_SkAlphaType);
    }
    return bitmap;
}

// True only if the header is accepted and the pixel data then decodes too. The buffer is sized
// from the header, one 32-bit value for each pixel.
bool TakesTheShortWay(ByteSpan file) {
    const std::optional<PLAIN_PNG> png = ReadPlainPngHeader(file);
    std::vector<UINT32> pixels(png ? size_t{png->Width} * png->Height : 0);
    return png && DecodePlainPng(file, *png, pixels);
}

void ExpectSameAsLibrary(ByteSpan file, const std::string& name) {
    const std::unique_ptr<SkBitmap> ours = DecodeImage(file);
    const std::unique_ptr<SkBitmap> library = LibraryDecode(file);
    // Both decoders may refuse a file, but only together. When both do, there are no pixels to
    // compare.
    ASSERT_EQ(ours == nullptr, library == nullptr) << name;
    if (!ours) {
        return;
    }
    ASSERT_EQ(ours->width(), library->width()) << name;
    ASSERT_EQ(ours->height(), library->height()) << name;
    EXPECT_EQ(ours->alphaType(), library->alphaType()) << name;
    for (int y = 0; y < ours->height(); ++y) {
        for (int x = 0; x < ours->width(); ++x) {
            ASSERT_EQ(*ours->getAddr32(x, y), *library->getAddr32(x, y)) << name << " at " << x << ", " << y;
        }
    }
}

// Gives the offset where the chunk starts, which is its length field, four bytes before the type
// that is searched for. Without a match the result is the file's size. The search takes the first
// occurrence of those bytes anywhere in the file.
size_t FindChunk(const Bytes& file, std::string_view type) {
    const auto found = std::search(file.begin(), file.end(), type.begin(), type.end());
    return found == file.end() ? file.size() : static_cast<size_t>(found - file.begin()) - 4;
}

// The file with a chunk of that type and data before the one that starts at `before`.
Bytes WithChunk(Bytes file, size_t before, std::string_view type, const Bytes& data) {
    // A chunk is its data length, its type, the data and a checksum. The checksum covers the type
    // and the data but not the length, hence this joined buffer.
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    const Bytes bytes = ByteWriter()
                            .U32BigEndian(static_cast<UINT32>(data.size()))
                            .Append(typed)
                            .U32BigEndian(static_cast<UINT32>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))))
                            .Take();
    file.insert(file.begin() + static_cast<ptrdiff_t>(before), bytes.begin(), bytes.end());
    return file;
}

TEST(PlainPng, EveryFilterAndBothKindsComeOutAsTheLibrarysDecoderGivesThem) {
    Machine machine;
    const std::pair<const char*, int> filters[] = {
        {"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
        {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"all", PNG_ALL_FILTERS},
    };
    // The same colours with full alpha; in RGBA files this checks that a picture with an unused
    // alpha channel is also recognised as opaque.
    const auto opaque = [](UINT32 x, UINT32 y) { return Varied(x, y) | 0xFF000000; };
    for (const auto& [filter, flags] : filters) {
        for (const int type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA}) {
            // A single pixel has no neighbour to the left or above, so the filters must cope with
            // the edges alone. A width of 37 gives rows whose length is no round number.
            for (const auto& [width, height] : {std::pair<UINT32, UINT32>{1, 1}, {37, 23}, {64, 64}}) {
                const std::string name = std::string(filter) + (type == PNG_COLOR_TYPE_RGB ? " RGB " : " RGBA ") +
                                         std::to_string(width) + "x" + std::to_string(height);
                const Bytes file = WritePng(width, height, type, flags, Varied);
                EXPECT_TRUE(TakesTheShortWay(file)) << name;
                ExpectSameAsLibrary(file, name);
                ExpectSameAsLibrary(WritePng(width, height, type, flags, opaque), name + " opaque");
            }
        }
    }
}

TEST(PlainPng, AFlawedOrUnusualFileIsLeftToTheLibrary) {
    Machine machine;
    const Bytes good = WritePng(20, 10, PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, Varied);
    // The unchanged file passes, so the refusals of the files derived from it come from what was
    // done to them.
    ASSERT_TRUE(TakesTheShortWay(good));
    const size_t image_data = FindChunk(good, "IDAT");
    const size_t end = FindChunk(good, "IEND");

    Bytes bad_checksum = good;
    // Eight bytes of length and type come first, so this flips a bit in the fourth data byte. The
    // stored checksum stays as it was and no longer matches.
    bad_checksum[image_data + 8 + 3] ^= 0x40;
    // WithChunk computes a matching checksum, so this chunk is valid by itself; what is unusual is
    // that data follows the finished stream.
    const Bytes extra_image_data = WithChunk(good, end, "IDAT", {0x03, 0x00});

    // The cut file keeps the data chunk's length and type and its first 12 data bytes.
    const std::pair<const char*, Bytes> files[] = {
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(image_data + 20))},
        {"a damaged data chunk", bad_checksum},
        {"more data after the stream", extra_image_data},
        {"transparency for RGB", WritePng(8, 8, PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, Varied,
                                          [](png_structp png, png_infop info) {
                                              png_color_16 colour{.red = 1, .green = 2, .blue = 3};
                                              png_set_tRNS(png, info, nullptr, 0, &colour);
                                          })},
        {"a gamma", WritePng(8, 8, PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, Varied,
                             [](png_structp png, png_infop info) { png_set_gAMA(png, info, 1.0); })},
        {"16 bits",
         [] {
             Bytes file;
             png_image image{.version = PNG_IMAGE_VERSION, .width = 4, .height = 4, .format = PNG_FORMAT_LINEAR_RGB};
             // 4 by 4 pixels with three components each make 48 values.
             const std::vector<UINT16> pixels(48, 0x1234);
             // The buffer starts at the largest size the file could need and is cut down to the
             // bytes really written.
             file.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
             png_alloc_size_t size = file.size();
             png_image_write_to_memory(&image, file.data(), &size, false, pixels.data(), 0, nullptr);
             file.resize(size);
             return file;
         }()},
    };
    for (const auto& [name, file] : files) {
        EXPECT_FALSE(TakesTheShortWay(file)) << name;
        // The refusal must not show in the result: DecodeImage still has to agree with the
        // library, be it on a picture or on none.
        ExpectSameAsLibrary(file, name);
    }
    // Texts, a background and a time stamp change nothing.
    const Bytes annotated =
        WithChunk(WithChunk(good, image_data, "tEXt", {'a', 0, 'b'}), end + 15, "tIME", {0x07, 0xE9, 1, 2, 3, 4, 5});
    // The tEXt chunk put in first takes 4 + 4 + 3 + 4 = 15 bytes and moves the end chunk by as
    // many, so end + 15 places the time stamp directly before it.
    EXPECT_TRUE(TakesTheShortWay(annotated));
    ExpectSameAsLibrary(annotated, "annotated");
}

}  // namespace
