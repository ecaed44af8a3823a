#include "platform/modules/orva_network.h"
#include "tests/support/firmware_test.h"
#include "tests/support/zip_builder.h"
#include "update/net/addresses.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/index_file.h"
#include "update/net/zip_archive.h"

namespace {

using NetworkFormats = FirmwareTest;

TEST_F(NetworkFormats, AddressesNeedFourPartsInRange) {
    EXPECT_EQ(ParseIpv4(" 10.0.0.1\r"), (EFI_IPv4_ADDRESS{10, 0, 0, 1}));
    for (const char* bad : {"", "192.168.1.256", "1.2.3", "1.2.3.4x", "1..3.4", "1.2.3.4.5"}) {
        EXPECT_FALSE(ParseIpv4(bad)) << bad;
    }
}

TEST_F(NetworkFormats, DnsTakesOnlyAWellFormedAddressRecordThatAnswersTheQuery) {
    const Bytes query = BuildDnsQuery(0x1234, "a.bc").value();
    EXPECT_EQ(query, (Bytes{0x12, 0x34, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 'a', 2, 'b', 'c', 0, 0, 1, 0, 1}));
    EXPECT_FALSE(BuildDnsQuery(1, std::string(32, 'a')));

    Bytes response = query;
    Store(response, 2, std::array<UINT8, 6>{0x81, 0x80, 0, 1, 0, 2});
    response.insert(response.end(), {0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 9, 0, 3, 1, 'x', 0});
    const size_t record = response.size();
    response.insert(response.end(), {1, 'x', 0, 0, 1, 0, 1, 0, 0, 0, 9, 0, 4, 10, 1, 2, 3});
    EXPECT_EQ(CheckDnsAnswer(query, response), (EFI_IPv4_ADDRESS{10, 1, 2, 3}));

    // Only the low bytes of the types, classes and answer count, and either of the response and recursion bits, count.
    const size_t question_class = query.size() - 2;
    const std::pair<size_t, UINT8> accepted[] = {
        {2, 0x01}, {question_class, 0x80}, {6, 0x01}, {record + 3, 0x01}, {record + 5, 0x01}};
    for (const auto& [offset, value] : accepted) {
        Bytes changed = response;
        changed[offset] = value;
        EXPECT_EQ(CheckDnsAnswer(query, changed), (EFI_IPv4_ADDRESS{10, 1, 2, 3})) << offset;
    }
    const std::pair<size_t, UINT8> damages[] = {{1, 0x35},       {2, 0x00},       {3, 0},           {5, 2}, {13, 'z'},
                                                {record + 4, 2}, {record + 6, 3}, {record + 12, 3}, {7, 1}};
    for (const auto& [offset, value] : damages) {
        Bytes damaged = response;
        damaged[offset] = value;
        EXPECT_FALSE(CheckDnsAnswer(query, damaged)) << offset;
    }
    // A type and a class that are both wrong in their low bytes.
    Bytes other_question = response;
    other_question[question_class - 1] = 5;
    other_question[question_class + 1] = 3;
    EXPECT_FALSE(CheckDnsAnswer(query, other_question));
    for (size_t size = 0; size < response.size(); ++size) {
        EXPECT_FALSE(CheckDnsAnswer(query, ByteSpan(response).first(size))) << size;
    }
}

TEST_F(NetworkFormats, HttpResponseMayBeSplitAnywhere) {
    constexpr std::string_view kResponse = "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello";
    for (size_t split = 0; split < kResponse.size(); ++split) {
        HttpResponse response;
        ASSERT_EQ(response.Feed(ContentBytes(kResponse.substr(0, split))), EFI_NOT_READY);
        ASSERT_EQ(response.Feed(ContentBytes(kResponse.substr(split))), EFI_SUCCESS);
        EXPECT_EQ(LoadString8(response.TakeBody()), "hello");
    }
}

TEST_F(NetworkFormats, HttpAcceptsOnlyAPlainFileOfKnownSize) {
    const std::pair<std::string, EFI_STATUS> cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", EFI_SUCCESS},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", kHttpFailed},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Encoding: gzip\r\n\r\nx", kHttpFailed},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", kHttpFailed},
        // Read to the close, which then fails it.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", EFI_NOT_READY},
        {std::string(20000, 'x'), kHttpFailed},
    };
    for (const auto& [text, status] : cases) {
        EXPECT_EQ(HttpResponse().Feed(ContentBytes(text)), status) << text.substr(0, 80);
    }
    EXPECT_FALSE(BuildHttpRequest("host", "/a\r\nX: y"));
}

// The sizes come from the server: the pool may refuse them, and the download then fails without a crash.
TEST_F(NetworkFormats, SizesThatThePoolRefusesFailTheDownload) {
    constexpr size_t kLarge = 40 << 20;
    machine.memory.refuse = [](size_t size) { return size >= kLarge; };
    EXPECT_EQ(HttpResponse().Feed(ContentBytes(Format("HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n", kLarge))),
              EFI_OUT_OF_RESOURCES);
    Bytes archive = BuildZip("new.CAP", Bytes(10, 1));
    Store(archive, 22, static_cast<UINT32>(kLarge));
    ZipMember member;
    EXPECT_EQ(UnzipRom(archive, member), EFI_OUT_OF_RESOURCES);
}

TEST_F(NetworkFormats, HttpTellsWhetherTheServerClosesAfterTheResponse) {
    const std::pair<std::string_view, bool> cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", true},
        {"HTTP/1.0 404 File not found\r\nContent-Length: 0\r\n\r\n", true},
        {"HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nconnection: close\r\nContent-Length: 0\r\n\r\n", true},
    };
    for (const auto& [text, closes] : cases) {
        HttpResponse response;
        response.Feed(ContentBytes(text));
        EXPECT_EQ(response.closes(), closes) << text;
    }
}

TEST_F(NetworkFormats, IndexOffersTheHighestCompleteEntry) {
    const auto entry = [](const std::string& version, const std::string& path) {
        return "<version> " + version + "\r\n<release-date>10/04/2019\r\n<path>" + path + "\r\n";
    };
    const std::tuple<std::string, UINT64, std::string> cases[] = {
        {"", 501, "|"},
        {entry("0401", "/pub/dir/file.zip"), 401, "/pub/dir|file.zip"},
        {entry("2401", "\\a/b\\new.zip") + entry("2301", "/old.zip"), 2401, "\\a/b|new.zip"},
        {entry("7", "/first.zip") + entry("7", "/last.zip"), 7, "|last.zip"},
        // An incomplete entry ends the index, and its version counts for no file.
        {"<version>9999\r\n" + entry("2301", "/a.zip"), 501, "|"},
        {entry("2301", "/a.zip") + "<version>9998\r\n<release-date>1/1/2020\r\n" + entry("2401", "/b.zip"), 2301,
         "|a.zip"},
        {entry("9", "no-separator") + entry("8", "/bad\tname") + entry("7", "/" + std::string(99, 'x')) +
             entry("1", "/ok.zip"),
         1, "|ok.zip"},
        {"<version>5\n<release-date>1/1/2020\n<path>/lf.zip\n", 5, "|lf.zip"},
    };
    for (const auto& [text, version, path] : cases) {
        const IDEX_DATA newest = AnalyzeIdx(text).Newest();
        EXPECT_EQ(newest.Version, version) << text;
        EXPECT_EQ(newest.ROMPath + "|" + newest.Name, path);
    }

    std::string many;
    for (int version = 1; version <= 25; ++version) {
        many += entry(std::to_string(version), "/a.zip");
    }
    const IDEX_DATA newest = AnalyzeIdx(many).Newest();
    EXPECT_EQ(std::tuple(newest.Version, newest.Day, newest.Month, newest.Year), std::tuple(20u, 10, 4, 19));
}

TEST_F(NetworkFormats, ZipMemberIsCheckedAndLosesItsFolders) {
    const Bytes content = ToBytes(ContentBytes(std::string_view("firmware")));
    const Bytes archive = BuildZip("EFI\\BOOT/BOOTX64.EFI", content);
    ZipMember member;
    ASSERT_EQ(UnzipRom(archive, member), EFI_SUCCESS);
    EXPECT_EQ(member.Name, u"BOOTX64.EFI");
    EXPECT_EQ(ToBytes(member.Data), content);

    for (const std::string& name :
         {std::string("dir/"), std::string(".."), std::string("a:b"), std::string(128, 'n')}) {
        EXPECT_EQ(UnzipRom(BuildZip(name, content), member), EFI_UNSUPPORTED) << name;
    }
    // As an archive with a data descriptor has it: nothing to unpack, and the checksum of nothing.
    ASSERT_EQ(UnzipRom(BuildZip("empty", {}), member), EFI_SUCCESS);
    EXPECT_EQ(member.Data.size(), 0u);
    // What the stream holds counts, whatever the header says it unpacks to.
    Bytes larger = archive;
    ++larger[22];
    ASSERT_EQ(UnzipRom(larger, member), EFI_SUCCESS);
    EXPECT_EQ(ToBytes(member.Data), content);
    // The checksum, a stream that runs past the download, an unpacked size that cuts the data, and the last byte.
    const std::pair<size_t, int> damages[] = {{14, 1}, {18, 1}, {22, -1}, {archive.size() - 1, 1}};
    for (const auto& [offset, change] : damages) {
        Bytes damaged = archive;
        damaged[offset] += change;
        EXPECT_EQ(UnzipRom(damaged, member), EFI_CRC_ERROR) << offset;
    }
}

}  // namespace
