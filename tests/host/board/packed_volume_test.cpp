#include "board/modules/packed_volume.h"

#include "tests/support/firmware_test.h"

namespace {

class PackedVolumeTest : public FirmwareTest {
protected:
    // The 8-byte length, then the block.
    static Bytes Packed(UINT64 size, const Bytes& block) {
        ByteWriter packed;
        packed.U64(size);
        return packed.Append(block).Take();
    }

    static Bytes Unpacked(UINT64 size, const Bytes& block) {
        const Bytes packed = Packed(size, block);
        const PageBuffer volume = UnpackVolume(packed);
        return volume ? ToBytes(ByteSpan(volume.span())) : Bytes{};
    }
};

Bytes Repeated(std::string_view pattern, size_t size) {
    Bytes bytes;
    for (size_t i = 0; i < size; ++i) {
        bytes.push_back(static_cast<UINT8>(pattern[i % pattern.size()]));
    }
    return bytes;
}

TEST_F(PackedVolumeTest, UnpacksLiteralsAndMatchesOfEveryDistance) {
    // "abcdefghij" then 30 bytes 10 back: a match that reads what lies wholly behind it.
    EXPECT_EQ(Unpacked(40, {0xAF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 10, 0, 11, 0x00}),
              Repeated("abcdefghij", 40));
    // One byte repeated 1 + 4 + 15 + 255 + 10 times, through two continuation bytes, then two literals.
    Bytes run = {0x1F, 'z', 1, 0, 255, 10, 0x20, 'x', 'y'};
    Bytes expected = Repeated("z", 285);
    expected.push_back('x');
    expected.push_back('y');
    EXPECT_EQ(Unpacked(287, run), expected);
    // Matches closer than a word repeat their pattern, whatever its length.
    for (const std::string_view pattern : {"ab", "abc", "abcde", "abcdefg"}) {
        Bytes block = {static_cast<UINT8>(pattern.size() << 4 | 0xF)};
        block.insert(block.end(), pattern.begin(), pattern.end());
        block.insert(block.end(), {static_cast<UINT8>(pattern.size()), 0, 40});
        EXPECT_EQ(Unpacked(pattern.size() + 59, block), Repeated(pattern, pattern.size() + 59)) << pattern;
    }
    // Literals that go on past 15 and end the block.
    const Bytes literals = Repeated("0123456789", 300);
    Bytes block = {0xF0, 255, 30};
    block.insert(block.end(), literals.begin(), literals.end());
    EXPECT_EQ(Unpacked(300, block), literals);
}

TEST_F(PackedVolumeTest, RefusesBlocksThatDoNotUnpackToTheirLength) {
    const struct {
        const char* fault;
        UINT64 size;
        Bytes block;
    } cases[] = {
        {"shorter than it says", 12, {0x40, 'a', 'b', 'c', 'd'}},
        {"longer than it says", 3, {0x40, 'a', 'b', 'c', 'd'}},
        {"literals past the end", 8, {0x80, 'a', 'b'}},
        {"a match before the start", 20, {0x20, 'a', 'b', 3, 0, 0x00}},
        {"a match of distance 0", 20, {0x20, 'a', 'b', 0, 0, 0x00}},
        {"a match past the end", 10, {0x2F, 'a', 'b', 2, 0, 200}},
        {"a match just past the end", 3, {0x20, 'a', 'b', 1, 0}},
        {"a cut distance", 6, {0x20, 'a', 'b', 2}},
        {"a cut length", 300, {0xF0, 255}},
        {"no block", 4, {}},
        {"nothing to unpack", 0, {0x00}},
    };
    for (const auto& [fault, size, block] : cases) {
        const Bytes packed = Packed(size, block);
        EXPECT_FALSE(UnpackVolume(packed)) << fault;
    }
    EXPECT_FALSE(UnpackVolume(Bytes{1, 2, 3})) << "no length";
}

}  // namespace
