#include "codec/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/jpeg_encoder.h"

namespace {

// Colours that change gently, under a sharp pattern of brightness.
UINT32 Pattern(size_t x, size_t y) {
    const size_t light = (x / 3 + y / 2) % 2 * 90;
    return static_cast<UINT32>((30 + x + light) << 16 | (40 + y + light) << 8 | (140 - x + light));
}

std::optional<std::vector<uint32_t>> Decode(ByteSpan file, JpegRules rules = JpegRules::kBaseline) {
    const std::optional<JpegSize> size = ReadJpegSize(file, rules);
    std::vector<uint32_t> pixels(size ? size->PixelCount() : 0, 0xDEAD);
    return DecodeJpegImage(file, rules, pixels) ? std::optional(pixels) : std::nullopt;
}

int LargestError(const JpegRecipe& recipe, const std::vector<uint32_t>& pixels) {
    int largest = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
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
    return static_cast<size_t>(std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin()) + 4;
}

TEST(Jpeg, DecodesEveryLayout) {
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
        EXPECT_LE(LargestError(recipe, *pixels), 16);
    }
    EXPECT_EQ(Decode(EncodeJpeg({})), std::vector<uint32_t>(256, 0x808080));
}

TEST(Jpeg, StrictRulesWantJfifAndNoRestarts) {
    EXPECT_TRUE(Decode(EncodeJpeg({}), JpegRules::kStrictJfif));
    EXPECT_FALSE(Decode(EncodeJpeg({.jfif = false}), JpegRules::kStrictJfif));
    EXPECT_FALSE(Decode(EncodeJpeg({.restart_interval = 2}), JpegRules::kStrictJfif));
}

TEST(Jpeg, RefusesWhatItCannotDecode) {
    const Bytes good = EncodeJpeg({});
    const size_t frame = PayloadOf(good, 0xC0);
    const size_t huffman = PayloadOf(good, 0xC4);
    const struct {
        const char* fault;
        size_t offset;
        Bytes bytes;
    } cases[] = {
        {"no signature", 1, {0xD9}},
        {"progressive", frame - 3, {0xC2}},
        {"zero height", frame + 1, {0, 0}},
        {"too many pixels", frame + 1, {0x7F, 0xF1, 0x7F, 0xF1}},
        {"one component", frame + 5, {1}},
        {"4:2:2", frame + 7, {0x21}},
        {"segment beyond the file", frame - 2, {0xFF, 0xFF}},
        {"segment shorter than its length field", frame - 2, {0, 1}},
        {"a table id twice", huffman, {0x10}},
        {"more than 256 symbols", huffman + 1, {2}},
        {"16-bit quantisation", PayloadOf(good, 0xDB), {0x10}},
        {"no scan", PayloadOf(good, 0xDA) - 3, {0xD9}},
    };
    for (const auto& [fault, offset, bytes] : cases) {
        Bytes file = good;
        ASSERT_TRUE(StoreBytes(file, offset, bytes));
        EXPECT_FALSE(ReadJpegSize(file, JpegRules::kBaseline)) << fault;
    }
    EXPECT_FALSE(Decode(EncodeJpeg({.huffman_segments = 2})));

    std::vector<uint32_t> too_few(255);
    EXPECT_FALSE(DecodeJpegImage(good, JpegRules::kBaseline, too_few));
}

TEST(Jpeg, ATruncatedScanLeavesTheRestBlack) {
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
    const size_t scan = PayloadOf(good, 0xDA) + 10;
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(Decode(ToBytes(ByteSpan(good).first(length))).has_value(), length >= scan) << length;
    }
    std::mt19937 random(1);
    std::vector<uint32_t> pixels(64 * 64);
    for (int round = 0; round < 2000; ++round) {
        Bytes file = good;
        for (int i = 0; i < 6; ++i) {
            file[random() % file.size()] = static_cast<UINT8>(random());
        }
        DecodeJpegImage(file, JpegRules::kBaseline, pixels);
    }
}

}  // namespace
