// Decoding gives back every byte it took, whether the file is whole, cut short or damaged.

#include <SkBitmap.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <csetjmp>
#include <functional>

#include "tests/support/jpeg_encoder.h"
#include "tests/support/machine.h"
#include "ui/image_decoder.h"

namespace {

using Pixel = std::function<UINT32(UINT32 x, UINT32 y)>;  // 0xAARRGGBB

// A gradient with stepped blocks on top, always opaque. At 0, 0 the block adds 0x60 and gives
// 0xFF606000; at 7, 0 it adds nothing and gives red 21, green 0, blue 7. Sums wrap at 256.
UINT32 Photo(UINT32 x, UINT32 y) {
    const UINT32 edge = (x / 7 + y / 5) % 3 == 0 ? 0x60 : 0;
    return 0xFF000000 | (x * 3 + edge) % 256 << 16 | (y * 5 + edge) % 256 << 8 | (x + y) % 256;
}

// The colour type is one of libpng's PNG_COLOR_TYPE values; the depth is 8 bits in every layout.
struct PngLayout {
    int color_type;
    bool interlaced;
};

// libpng's own writer, so that every colour type and the interlaced layout can be had.
Bytes WritePng(UINT32 width, UINT32 height, PngLayout layout, const Pixel& pixel) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The caller then gets an empty file, which the
    // test refuses before it decodes anything.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // The address of `file` travels as libpng's I/O pointer, and the callback appends each piece
    // to it.
    png_set_write_fn(
        png, &file,
        [](png_structp writer, png_bytep data, size_t size) {
            auto& out = *static_cast<Bytes*>(png_get_io_ptr(writer));
            out.insert(out.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, layout.color_type,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    for (size_t i = 0; i < palette.size(); ++i) {
        // Entry 100 becomes red 100, green 155 and blue 188, as 700 wraps at 256. With all 256
        // entries filled, any byte is a valid index.
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)};
    }
    if (layout.color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    // Known only once the header is set: 1 for grey and palette, 3 for RGB, 4 for RGBA. At 8 bits
    // it is also the number of bytes per pixel.
    const int channels = png_get_channels(png, info);
    std::vector<Bytes> rows(height, Bytes(size_t{width} * channels));
    std::vector<png_bytep> row_pointers;
    for (UINT32 y = 0; y < height; ++y) {
        for (UINT32 x = 0; x < width; ++x) {
            const UINT32 argb = pixel(x, y);
            const std::array<png_byte, 4> rgba = {static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                                                  static_cast<png_byte>(argb), static_cast<png_byte>(argb >> 24)};
            for (int c = 0; c < channels; ++c) {
                // A single channel takes the green byte, which is then a grey level or a palette
                // index, depending on the layout.
                rows[y][size_t{x} * channels + c] = channels == 1 ? rgba[1] : rgba[c];
            }
        }
        // The pointers stay good until the picture is written because `rows` got its full size at
        // the start and does not grow.
        row_pointers.push_back(rows[y].data());
    }
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// A real picture of the board's, as RGBA through libpng's simple reader, written out again in another layout.
Bytes Rewrite(ByteSpan png, PngLayout layout) {
    // The simple reader needs its version filled in before the first call. A failure in either
    // step gives an empty file, as in WritePng.
    png_image image{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<UINT32> rgba(size_t{image.width} * image.height);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        return {};
    }
    const UINT32 width = image.width;
    return WritePng(width, image.height, layout, [&](UINT32 x, UINT32 y) {
        const UINT32 p = rgba[size_t{y} * width + x];  // R, G, B, A in memory.
        // Read as a little-endian number, a pixel is 0xAABBGGRR, so red and blue change places:
        // 0x80332211 becomes 0x80112233.
        return (p & 0xFF000000) | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    });
}

Bytes WriteBmp(UINT32 width, UINT32 height, UINT16 bits, const Pixel& pixel) {
    // BMP rows are padded to a multiple of 4 bytes. 97 pixels of 24 bits take 291 bytes and a row
    // of 292; 20 pixels of 32 bits take 80 and need no padding.
    const UINT32 row_size = (width * bits / 8 + 3) / 4 * 4;
    ByteWriter file;
    // The pixels start at 54, after a file header of 14 bytes and an info header of 40. The 97 x
    // 41 picture has a size of 54 + 292 * 41 = 12026.
    file.U8('B').U8('M').U32(54 + row_size * height).U32(0).U32(54);
    file.U32(40).U32(width).U32(height).U16(1).U16(bits).U32(0).U32(row_size * height).Fill(16);
    // A positive height means that the bottom row comes first. The test before the decrement lets
    // the unsigned counter end after row 0.
    for (UINT32 y = height; y-- > 0;) {
        for (UINT32 x = 0; x < width; ++x) {
            const UINT32 argb = pixel(x, y);
            file.U8(static_cast<UINT8>(argb)).U8(static_cast<UINT8>(argb >> 8)).U8(static_cast<UINT8>(argb >> 16));
            if (bits == 32) {
                file.U8(0);
            }
        }
        file.Fill(row_size - width * bits / 8);
    }
    return file.Take();
}

bool IsImage(ByteSpan data) {
    // A zero in the third place marks a signature of two bytes, so that BMP is compared by its
    // "BM" alone.
    static constexpr std::array<std::array<UINT8, 3>, 3> kSignatures = {
        {{0x89, 'P', 'N'}, {'B', 'M', 0}, {0xFF, 0xD8, 0xFF}}};
    return std::ranges::any_of(kSignatures, [&](const auto& signature) {
        const size_t length = signature[2] == 0 ? 2 : 3;
        return data.size() > length && std::equal(signature.begin(), signature.begin() + length, data.begin());
    });
}

struct Sample {
    std::string name;
    Bytes file;
};

// The board's own pictures as the build made them, and the same in every PNG layout, beside made-up ones.
std::vector<Sample> Samples() {
    // Sizes such as 61 x 37 and 33 x 17 are no multiples of 8, so the interlaced ones end in
    // incomplete Adam7 cells; 97 x 41 gives the BMP a padded row.
    std::vector<Sample> samples = {
        {"interlaced RGB 384x288", WritePng(384, 288, {PNG_COLOR_TYPE_RGB, true}, Photo)},
        {"interlaced RGBA 61x37", WritePng(61, 37, {PNG_COLOR_TYPE_RGBA, true}, Photo)},
        {"interlaced grey 50x50", WritePng(50, 50, {PNG_COLOR_TYPE_GRAY, true}, Photo)},
        {"interlaced palette 40x30", WritePng(40, 30, {PNG_COLOR_TYPE_PALETTE, true}, Photo)},
        {"RGB 384x288", WritePng(384, 288, {PNG_COLOR_TYPE_RGB, false}, Photo)},
        {"palette 33x17", WritePng(33, 17, {PNG_COLOR_TYPE_PALETTE, false}, Photo)},
        {"BMP 24-bit 97x41", WriteBmp(97, 41, 24, Photo)},
        {"BMP 32-bit 20x20", WriteBmp(20, 20, 32, Photo)},
        {"JPEG 4:4:4", EncodeJpeg({.width = 45,
                                   .height = 30,
                                   .pixel =
                                       [](size_t x, size_t y) {
                                           return Photo(static_cast<UINT32>(x), static_cast<UINT32>(y)) & 0xFFFFFF;
                                       }})},
        {"JPEG 4:2:0", EncodeJpeg({.width = 70, .height = 50, .subsampled = true})},
    };
    size_t board_pictures = 0;
    for (const auto& [name, sections] : FakeFirmwareVolume::Parse(GeneratedFile("resources.fv"))) {
        for (const FakeFirmwareVolume::Section& section : sections) {
            if (!IsImage(section.data)) {
                continue;
            }
            const std::string label = "board picture " + std::to_string(board_pictures++);
            samples.push_back({label, section.data});
            // 0x89 is the first byte of a PNG. Only those get a second, interlaced sample; the
            // board's BMP and JPEG pictures go in once.
            if (section.data[0] == 0x89) {
                samples.push_back({label + " interlaced", Rewrite(section.data, {PNG_COLOR_TYPE_RGBA, true})});
            }
        }
    }
    return samples;
}

// The sanitizer counts the live heap bytes of the whole process, so nothing but the decoder may
// allocate between two readings that are compared.
size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}

TEST(ImageLeak, NoPictureWholeCutOrDamagedKeepsMemory) {
    Machine machine;
    const std::vector<Sample> samples = Samples();
    // Ten samples are made up, so at least eleven must come from the resource volume. A volume
    // without pictures stops the test here.
    ASSERT_GT(samples.size(), 20U);
    // The first decode of each kind may fill the libraries' caches for good.
    for (const Sample& sample : samples) {
        ASSERT_FALSE(sample.file.empty()) << sample.name;
        EXPECT_TRUE(DecodeImage(sample.file)) << sample.name;
    }

    constexpr size_t kCutsPerFile = 32;
    size_t leaked = 0;
    size_t leaking_files = 0;
    for (const Sample& sample : samples) {
        size_t leaked_here = 0;
        std::vector<Bytes> broken;
        for (size_t i = 0; i < kCutsPerFile; ++i) {
            // Cut i keeps i/32 of the file: of 1000 bytes, cut 0 keeps none, cut 1 keeps 31 and
            // cut 31 keeps 968. The whole file is not among them.
            broken.emplace_back(sample.file.begin(), sample.file.begin() + sample.file.size() * i / kCutsPerFile);
        }
        Bytes damaged = sample.file;
        // The first third stays as it was, so a file of some length still gets past its header and
        // fails later, in its data. XOR with a value other than zero changes every byte it
        // touches. In 1000 bytes these are 333, 430 and so on up to 915.
        for (size_t i = damaged.size() / 3; i < damaged.size(); i += 97) {
            damaged[i] ^= 0x5A;
        }
        broken.push_back(std::move(damaged));
        // All 33 broken copies exist before the first reading, so their own memory is not counted.
        for (const Bytes& file : broken) {
            const size_t before = HeapInUse();
            // The result is dropped, so a picture decoded in part is freed before the second
            // reading.
            DecodeImage(file);
            const size_t after = HeapInUse();
            // The sizes are unsigned, and a fall from 500 to 480 would wrap to a huge number. It
            // counts as 0 and does not make up for a leak elsewhere.
            leaked_here += after > before ? after - before : 0;
        }
        // The same broken file asked for again must not cost more.
        for (int again = 0; again < 2; ++again) {
            const size_t before = HeapInUse();
            // Cut 16 is the first half of the file. With these two runs each picture is decoded 32
            // + 1 + 2 times after the first round, the figure printed at the end.
            DecodeImage(broken[kCutsPerFile / 2]);
            const size_t after = HeapInUse();
            leaked_here += after > before ? after - before : 0;
        }
        EXPECT_EQ(leaked_here, 0U) << sample.name << ", " << sample.file.size() << " bytes";
        leaked += leaked_here;
        leaking_files += leaked_here != 0;
    }
    RecordProperty("leaked_bytes", static_cast<int>(leaked));
    std::printf("%zu pictures, %zu cut or damaged copies each: %zu bytes kept by %zu of them\n", samples.size(),
                kCutsPerFile + 3, leaked, leaking_files);
}

}  // namespace
