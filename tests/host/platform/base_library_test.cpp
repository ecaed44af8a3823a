#include <algorithm>
#include <vector>

#include "platform/bytes.h"
#include "platform/fill.h"
#include "platform/print.h"
#include "platform/ref_ptr.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "tests/support/firmware_test.h"

namespace {

TEST(Format, PrintsEachConversion) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {Format(u"%d %d %u", -5, UINT64_MAX, INT8{-1}), u"-5 18446744073709551615 255"},
        {Format(u"%ld", INT64_MIN), u"-9223372036854775808"},
        {Format(u"%x.%02x.%04x %4X", 2, 0x17, 0xAB, 0xC), u"2.17.00AB 000C"},
        {Format(u"%-4X|%.3u|%lx", 0xB, 7, 0xBEEF), u"B   |007|BEEF"},
        {Format(u"[%5d][%-5d][%05d][%+d]", 42, 42, -42, 42), u"[   42][42   ][-0042][+42]"},
        {Format(u"%s|%a|%.2s|%*s|%c|100%%", u"wide", "narrow", u"cut", 3, u"x", u'é'), u"wide|narrow|cu|  x|é|100%"},
        {Format(u"%r, %r, %r", EFI_SUCCESS, EFI_NOT_FOUND, kErrorBit | 99), u"Success, Not Found, 8000000000000063"},
        {Format(u"%g", kGlobalVariableGuid), u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
    };
    for (const auto& [printed, expected] : cases) {
        EXPECT_EQ(printed, expected);
    }
}

TEST(Format, SurvivesFormatsThatDoNotMatchTheirArguments) {
    EXPECT_EQ(Format(u"%s %d %s %", 7, u"text"), u"7 text  ");
    EXPECT_EQ(Format(u"%999999999999999999999d", 1).size(), 1024u);
}

// Every start within a word and every length from the short runs to the passes of eight words, with the bytes around
// left alone.
TEST(FillBytes, SetsExactlyTheBytesAskedFor) {
    constexpr size_t kMargin = 16;
    for (size_t start = 0; start < 8; ++start) {
        for (size_t size = 0; size <= 300; ++size) {
            alignas(8) UINT8 buffer[kMargin + 8 + 300 + kMargin];
            std::ranges::fill(buffer, UINT8{0x5A});
            UINT8* destination = buffer + kMargin + start;
            ASSERT_EQ(FillBytes(destination, 0x1A7, size), destination);
            for (size_t i = 0; i < sizeof(buffer); ++i) {
                const bool inside = buffer + i >= destination && buffer + i < destination + size;
                ASSERT_EQ(buffer[i], inside ? 0xA7 : 0x5A) << start << " " << size << " " << i;
            }
        }
    }
}

TEST(ByteReader, FailsForGoodAtTheEnd) {
    const Bytes bytes{0x12, 0x34, 'a', 0, 'b'};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.U16BigEndian(), 0x1234);
    EXPECT_EQ(reader.String8(), "a");
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(reader.String8(), "");
    reader.Seek(0);
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_FALSE(reader.ok());
    EXPECT_FALSE(Load<UINT16>(bytes, SIZE_MAX));
    EXPECT_EQ(LoadSigned(Bytes{0xF6}), -10);
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
    EXPECT_EQ(ParseUnsigned(u"fFFFFFFFFFFFFFFF", 16), UINT64_MAX);
    for (const char* bad : {"", "12a", " 1", "18446744073709551616"}) {
        EXPECT_FALSE(ParseUnsigned(bad)) << bad;
    }
}

TEST(RefPtr, WeakPointersReadNullFromTheStartOfDestruction) {
    struct Node : RefCounted {
        ~Node() override {
            EXPECT_FALSE(self);
            const RefPtr<Node> held_while_dying(this);
        }
        WeakPtr<Node> self{this};
    };
    RefPtr<Node> node = MakeRef<Node>();
    const WeakPtr<Node> weak = node;
    EXPECT_EQ(weak.Lock(), node);
    node = nullptr;
    EXPECT_FALSE(weak);
}

// More objects than the links that are kept for reuse, so that links are both reused and given back for good.
TEST(RefPtr, AReusedLinkFollowsOnlyItsNewObject) {
    struct Node : RefCounted {};
    constexpr int kNodes = 3000;
    std::vector<RefPtr<Node>> nodes;
    std::vector<WeakPtr<Node>> watches;
    const auto make_watched_nodes = [&] {
        for (int i = 0; i < kNodes; ++i) {
            watches.emplace_back(nodes.emplace_back(MakeRef<Node>()));
        }
    };
    make_watched_nodes();
    const WeakPtr<Node> outliving = nodes.front();
    nodes.clear();
    EXPECT_TRUE(std::ranges::none_of(watches, [](const WeakPtr<Node>& watch) { return watch.get(); }));
    watches.clear();

    make_watched_nodes();
    for (int i = 0; i < kNodes; i += 2) {
        nodes[i] = nullptr;
    }
    for (int i = 0; i < kNodes; ++i) {
        ASSERT_EQ(watches[i].get(), nodes[i].get()) << i;
    }
    EXPECT_FALSE(outliving);
}

}  // namespace
