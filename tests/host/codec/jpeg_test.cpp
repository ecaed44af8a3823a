/*
 * Tests the JPEG decoder under both of its rule sets, with files from the project's own encoder
 * and from the libjpeg-turbo tools. Good files are decoded and compared with the pattern they were
 * made from, within a tolerance. Others are derived from a good file by overwriting bytes,
 * inserting a segment or cutting the end, and must be refused or decoded in a defined way.
 * Decoding takes two steps: ReadJpegSize gives the size for the pixel buffer, and DecodeJpegImage
 * then fills it.
 */
#include "codec/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/jpeg_encoder.h"
#include "tests/support/machine.h"

namespace {

// Colours that change gently, under a sharp pattern of brightness.
UINT32 Pattern(size_t x, size_t y) {
    // The brightness changes every 3 columns and every 2 rows. At x = 3, y = 0 it adds 90, which
    // gives red 123, green 130 and blue 227.
    const size_t light = (x / 3 + y / 2) % 2 * 90;
    return static_cast<UINT32>((30 + x + light) << 16 | (40 + y + light) << 8 | (140 - x + light));
}

// A good file with some of its bytes replaced, to make it one the decoder must handle otherwise.
struct Patch {
    const char* name;
    size_t offset;
    Bytes bytes;

    // Bytes are replaced and never inserted, so offsets taken from the good file stay right. The
    // good file is copied and can serve for the next case; a patch that does not fit fails the
    // test by name.
    Bytes AppliedTo(const Bytes& good) const {
        Bytes file = good;
        EXPECT_TRUE(StoreBytes(file, offset, bytes)) << name;
        return file;
    }
};

std::optional<std::vector<uint32_t>> Decode(ByteSpan file, JpegRules rules = JpegRules::kBaseline) {
    const std::optional<JpegSize> size = ReadJpegSize(file, rules);
    // The filling is neither black nor grey, so a pixel that the decoder left alone cannot pass
    // for a decoded one. Without a size the buffer is empty, and the decoder is still called and
    // has to refuse the file by itself.
    std::vector<uint32_t> pixels(size ? size->PixelCount() : 0, 0xDEAD);
    return DecodeJpegImage(file, rules, pixels) ? std::optional(pixels) : std::nullopt;
}

int LargestError(const JpegRecipe& recipe, const std::vector<uint32_t>& pixels) {
    int largest = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The recipe's own function gives the wanted colour, with the index turned back into
        // column and row.
        const UINT32 wanted = recipe.pixel(i % recipe.width, i / recipe.width);
        for (const int shift : {0, 8, 16}) {
            largest = std::max(largest, std::abs(static_cast<int>(pixels[i] >> shift & 0xFF) -
                                                 static_cast<int>(wanted >> shift & 0xFF)));
        }
    }
    return largest;
}

// Where the payload of the first segment with that marker starts.
size_t PayloadOf(const Bytes& file, UINT8 marker) {
    // The 4 bytes skipped are the marker and the segment's length. Tests count back from here:
    // payload - 3 is the marker's second byte, and payload - 2 the start of the length.
    return static_cast<size_t>(std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin()) + 4;
}

TEST(Jpeg, DecodesEveryLayout) {
    // The sizes include some that do not fill their last blocks, down to a single pixel. Together
    // the recipes cover full and halved chroma, restart markers, tables gathered in one segment
    // and a file without a JFIF header.
    const JpegRecipe recipes[] = {
        {.width = 16, .height = 16, .pixel = Pattern},
        {.width = 17, .height = 9, .pixel = Pattern, .subsampled = true},
        {.width = 100, .height = 75, .pixel = Pattern, .subsampled = true, .restart_interval = 4},
        {.width = 33, .height = 20, .pixel = Pattern, .restart_interval = 1},
        {.width = 1, .height = 1, .pixel = Pattern, .quantization_segments = 1, .huffman_segments = 1, .jfif = false},
    };
    for (const JpegRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.width);
        const auto pixels = Decode(EncodeJpeg(recipe));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->size(), size_t{recipe.width} * recipe.height);
        // The encoding loses some precision, so each channel may be off by up to 16.
        EXPECT_LE(LargestError(recipe, *pixels), 16);
    }
    // The default recipe is a grey square of 16 by 16 and has to come back exactly.
    EXPECT_EQ(Decode(EncodeJpeg({})), std::vector<uint32_t>(256, 0x808080));
}

TEST(Jpeg, StrictRulesWantJfifAndNoRestarts) {
    EXPECT_TRUE(Decode(EncodeJpeg({}), JpegRules::kStrictJfif));
    // The baseline rules accept both of these variations, as the layouts above show, so the
    // refusal is due to the strict rules alone.
    EXPECT_FALSE(Decode(EncodeJpeg({.jfif = false}), JpegRules::kStrictJfif));
    EXPECT_FALSE(Decode(EncodeJpeg({.restart_interval = 2}), JpegRules::kStrictJfif));
}

// Puts a segment in front of the frame.
Bytes WithSegment(const Bytes& good, UINT8 marker, const Bytes& payload) {
    Bytes file = good;
    const auto frame = file.begin() + static_cast<ptrdiff_t>(PayloadOf(good, 0xC0) - 4);
    // A segment's length counts its own two bytes and is stored high byte first: a payload of 3
    // bytes is written as 0, 5. The payload can have at most 65533 bytes.
    Bytes segment{0xFF, marker, static_cast<UINT8>((payload.size() + 2) >> 8), static_cast<UINT8>(payload.size() + 2)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    file.insert(frame, segment.begin(), segment.end());
    return file;
}

// Segments are stepped over by their lengths, so a marker inside one is no marker of the file's: camera files carry a
// small picture of their own, with tables, frame, scan and end of image, in their application data.
TEST(Jpeg, WhatASegmentHoldsIsNotTakenForTheFilesOwnMarkers) {
    const JpegRecipe recipe{.width = 24, .height = 16, .pixel = Pattern};
    const Bytes good = EncodeJpeg(recipe);
    // The inner picture has 8 by 8 pixels, so a decoder that took its markers for the file's would
    // report 64 pixels and not 384.
    const Bytes thumbnail = EncodeJpeg({.width = 8, .height = 8});
    Bytes exif{'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), thumbnail.begin(), thumbnail.end());
    const Bytes file = WithSegment(good, 0xE1, exif);
    for (const JpegRules rules : {JpegRules::kBaseline, JpegRules::kStrictJfif}) {
        const auto pixels = Decode(file, rules);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->size(), size_t{24} * 16);
        EXPECT_LE(LargestError(recipe, *pixels), 16);
    }
}

// The toolkit's decoder passes over a segment that it does not know; the boot path's refuses it.
TEST(Jpeg, OnlyTheStrictRulesPassOverAnUnknownSegment) {
    const Bytes file = WithSegment(EncodeJpeg({}), 0xDF, {1, 2, 3});
    EXPECT_EQ(Decode(file, JpegRules::kStrictJfif), std::vector<uint32_t>(256, 0x808080));
    EXPECT_FALSE(Decode(file, JpegRules::kBaseline));
}

TEST(Jpeg, RefusesWhatItCannotDecode) {
    const Bytes good = EncodeJpeg({});
    const size_t frame = PayloadOf(good, 0xC0);
    const size_t huffman = PayloadOf(good, 0xC4);
    // Offsets into the frame's payload are: height at 1, width at 3, number of components at 5.
    // The size in "too many pixels" is 32753 each way, over a thousand million pixels. In the
    // Huffman segment the first byte is the table's id and the second the number of codes that are
    // one bit long.
    const Patch cases[] = {
        {"no signature", 1, {0xD9}},
        {"progressive", frame - 3, {0xC2}},
        {"zero height", frame + 1, {0, 0}},
        {"too many pixels", frame + 1, {0x7F, 0xF1, 0x7F, 0xF1}},
        {"one component", frame + 5, {1}},
        {"segment beyond the file", frame - 2, {0xFF, 0xFF}},
        {"segment shorter than its length field", frame - 2, {0, 1}},
        {"a table id twice", huffman, {0x10}},
        {"more than 256 symbols", huffman + 1, {2}},
        {"16-bit quantisation", PayloadOf(good, 0xDB), {0x10}},
        {"no scan", PayloadOf(good, 0xDA) - 3, {0xD9}},
    };
    for (const Patch& fault : cases) {
        // The faults already have to be found while reading the size, before a caller makes a
        // buffer from it.
        EXPECT_FALSE(ReadJpegSize(fault.AppliedTo(good), JpegRules::kBaseline)) << fault.name;
    }
    EXPECT_FALSE(Decode(EncodeJpeg({.huffman_segments = 2})));

    // One pixel short of the 256 that the file needs; the decoder has to refuse it and not write
    // past the end.
    std::vector<uint32_t> too_few(255);
    EXPECT_FALSE(DecodeJpegImage(good, JpegRules::kBaseline, too_few));
}

TEST(Jpeg, OtherSamplingsComeOutBlackButAreNotRefused) {
    const Bytes good = EncodeJpeg({.width = 20, .height = 12, .pixel = Pattern});
    const size_t frame = PayloadOf(good, 0xC0);
    // A sampling byte has the horizontal factor in its high nibble and the vertical one in its low
    // nibble. The three components have theirs at payload offsets 7, 10 and 13.
    const Patch cases[] = {
        {"4:4:0", frame + 7, {0x12}},      {"4:1:1", frame + 7, {0x41}},     {"Cb at 2x1", frame + 10, {0x21}},
        {"Cr at 2x2", frame + 13, {0x22}}, {"luma 0x00", frame + 7, {0x00}},
    };
    for (const Patch& layout : cases) {
        for (const JpegRules rules : {JpegRules::kBaseline, JpegRules::kStrictJfif}) {
            // Decode fills the buffer with another value beforehand, so these zeros were really
            // written by the decoder.
            EXPECT_EQ(Decode(layout.AppliedTo(good), rules), std::vector<uint32_t>(20 * 12, 0)) << layout.name;
        }
    }
}

// A reference decoder's pixels of files that a reference encoder made. Ours differ by their integer inverse DCT and a
// red that is a little stronger, in every layout alike; a chroma sample put in the wrong place would differ by far
// more.
class ReferenceFiles : public testing::Test {
protected:
    struct Picture {
        size_t width = 0, height = 0;
        Bytes rgb;
    };

    struct Difference {
        int largest = 0;
        double mean = 0;
    };

    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("jpeg-reference-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, ByteSpan data) const {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
        return path;
    }

    static Bytes Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static void Run(const std::string& command) {
        // A missing tool fails here too. The ASSERT returns from this helper only, and the caller
        // carries on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command << " (from libjpeg-turbo-progs)";
    }

    static Picture ParsePpm(const Bytes& ppm) {
        std::istringstream header(std::string(ppm.begin(), ppm.begin() + std::min<size_t>(ppm.size(), 32)));
        std::string magic;
        size_t maximum = 0;
        Picture picture;
        header >> magic >> picture.width >> picture.height >> maximum;
        // One whitespace byte separates the header from the pixels. For a header of "P6", "203 77"
        // and "255" on three lines, the last number ends at 13 and the pixels start at 14.
        const size_t start = static_cast<size_t>(header.tellg()) + 1;
        // If the format is another one or pixels are missing, rgb stays empty while width and
        // height may be set.
        if (magic == "P6" && maximum == 255 && ppm.size() >= start + picture.width * picture.height * 3) {
            picture.rgb.assign(ppm.begin() + static_cast<ptrdiff_t>(start), ppm.end());
        }
        return picture;
    }

    static Bytes MakePpm(size_t width, size_t height, const std::function<UINT32(size_t, size_t)>& pixel) {
        const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        Bytes ppm(header.begin(), header.end());
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) {
                const UINT32 rgb = pixel(x, y);
                ppm.insert(ppm.end(),
                           {static_cast<UINT8>(rgb >> 16), static_cast<UINT8>(rgb >> 8), static_cast<UINT8>(rgb)});
            }
        }
        return ppm;
    }

    // Encodes the picture with the reference encoder's sampling, and compares our decoding with the reference one.
    Difference Compare(const std::filesystem::path& ppm, const std::string& sampling) {
        const std::filesystem::path jpeg = folder_ / ("picture-" + sampling + ".jpg");
        const std::filesystem::path decoded = folder_ / ("decoded-" + sampling + ".ppm");
        Run("cjpeg -baseline -quality 90 -sample " + sampling + " -outfile " + jpeg.string() + " " + ppm.string());
        // Without -nosmooth the reference would interpolate chroma between samples, and
        // differences from that would hide a sample in the wrong place.
        Run("djpeg -nosmooth -dct int -pnm -outfile " + decoded.string() + " " + jpeg.string());
        const Bytes file = Read(jpeg);
        const Picture reference = ParsePpm(Read(decoded));
        Difference difference;
        for (const JpegRules rules : {JpegRules::kBaseline, JpegRules::kStrictJfif}) {
            const std::optional<JpegSize> size = ReadJpegSize(file, rules);
            EXPECT_TRUE(size) << sampling;
            // The loop below indexes the reference by our pixel count, so both sizes have to agree
            // first. The returned difference is the largest possible and fails the caller's limits
            // too.
            if (!size || size->Width != reference.width || size->Height != reference.height) {
                ADD_FAILURE() << sampling << ": not the reference's size";
                return {255, 255};
            }
            std::vector<uint32_t> pixels(size->PixelCount());
            EXPECT_TRUE(DecodeJpegImage(file, rules, pixels));
            long total = 0;
            for (size_t i = 0; i < pixels.size(); ++i) {
                for (size_t channel = 0; channel < 3; ++channel) {
                    // Our pixels have red in bits 16 to 23, while the reference stores red first,
                    // so channel 0 is shifted by 16, channel 1 by 8 and channel 2 not at all.
                    const int ours = static_cast<int>(pixels[i] >> (16 - 8 * channel) & 0xFF);
                    const int error = std::abs(ours - reference.rgb[i * 3 + channel]);
                    difference.largest = std::max(difference.largest, error);
                    total += error;
                }
            }
            // The mean is set anew for each rule set and the last one is returned, whereas the
            // largest error covers both.
            difference.mean = static_cast<double>(total) / static_cast<double>(pixels.size() * 3);
        }
        return difference;
    }

    std::filesystem::path folder_;
};

TEST_F(ReferenceFiles, FourTwoTwoDecodesAsTheReferenceDoes) {
    std::vector<std::pair<std::string, std::filesystem::path>> pictures = {
        {"pattern 203x77", Write("pattern.ppm", MakePpm(203, 77, Pattern))},
    };
    // The board's own JPEG pictures, as the reference decoder sees them.
    size_t board = 0;
    for (const auto& [name, sections] : FakeFirmwareVolume::Parse(GeneratedFile("resources.fv"))) {
        for (const FakeFirmwareVolume::Section& section : sections) {
            // Resources are recognised by their first two bytes, as the sections carry other kinds
            // of data as well.
            if (section.data.size() > 3 && section.data[0] == 0xFF && section.data[1] == 0xD8) {
                const std::string stem = "board" + std::to_string(board++);
                const std::filesystem::path ppm = folder_ / (stem + ".ppm");
                // The board's file is decoded by the reference first. Compare then encodes those
                // pixels again in each sampling, so all pictures go the same way.
                Run("djpeg -pnm -outfile " + ppm.string() + " " + Write(stem + ".jpg", section.data).string());
                pictures.emplace_back("board picture " + std::to_string(board), ppm);
            }
        }
    }
    // At least one board picture has to be found next to the pattern, or the loop would silently
    // test less than it seems to.
    ASSERT_GE(pictures.size(), 2U);
    for (const auto& [name, ppm] : pictures) {
        // The samplings 1x1, 2x1 and 2x2 stand for 4:4:4, 4:2:2 and 4:2:0.
        const Difference full = Compare(ppm, "1x1");
        const Difference half = Compare(ppm, "2x1");
        const Difference quarter = Compare(ppm, "2x2");
        std::printf("%s: largest / mean difference 4:4:4 %d / %.3f, 4:2:2 %d / %.3f, 4:2:0 %d / %.3f\n", name.c_str(),
                    full.largest, full.mean, half.largest, half.mean, quarter.largest, quarter.mean);
        // The layouts that were right before are the yardstick.
        EXPECT_LE(half.largest, std::max(full.largest, quarter.largest) + 4) << name;
        EXPECT_LE(half.mean, std::max(full.mean, quarter.mean) + 0.25) << name;
        EXPECT_LE(half.mean, 3) << name;
    }
}

TEST(Jpeg, ATruncatedScanLeavesTheRestBlack) {
    // The 40 bytes cut off include the end marker. Decoding still succeeds: the first pixel is as
    // in the whole file, and the last one is written as black.
    const Bytes whole = EncodeJpeg({.width = 16, .height = 32, .pixel = Pattern});
    const auto pixels = Decode(Bytes(whole.begin(), whole.end() - 40));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->front(), Decode(whole)->front());
    EXPECT_EQ(pixels->back(), 0U);
}

// The sanitizers are the judges of the damaged files.
TEST(Jpeg, DamagedFilesStayInBounds) {
    const Bytes good =
        EncodeJpeg({.width = 24, .height = 24, .pixel = Pattern, .subsampled = true, .restart_interval = 1});
    // The scan header of three components is 1 + 3 * 2 + 3 = 10 bytes long. A file cut anywhere
    // before its end is refused; from there on it is accepted, even with no coded data at all.
    const size_t scan = PayloadOf(good, 0xDA) + 10;
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(Decode(ToBytes(ByteSpan(good).first(length))).has_value(), length >= scan) << length;
    }
    // The fixed seed makes the same 2000 damaged files on every run.
    std::mt19937 random(1);
    std::vector<uint32_t> pixels(64 * 64);
    for (int round = 0; round < 2000; ++round) {
        Bytes file = good;
        for (int i = 0; i < 6; ++i) {
            file[random() % file.size()] = static_cast<UINT8>(random());
        }
        // The result is ignored, as damage may or may not be noticed. The buffer holds 4096
        // pixels, so a damaged header can ask for more than there is room for.
        DecodeJpegImage(file, JpegRules::kBaseline, pixels);
    }
}

}  // namespace
