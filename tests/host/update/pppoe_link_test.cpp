#include "update/net/pppoe/pppoe_link.h"

#include "update/net/pppoe/lcp.h"

#include "platform/print.h"
#include "platform/text.h"
#include "tests/support/firmware_test.h"
#include "update/net/addresses.h"

namespace {

constexpr MacAddress kClient{2, 0, 0, 0, 0, 1};
constexpr MacAddress kServer{2, 0, 0, 0, 0, 2};
constexpr MacAddress kStranger{2, 0, 0, 0, 0, 3};
constexpr UINT16 kSession = 0x0102;

const std::string kService = "0101 0004 42494F53";
const std::string kOffer = kService + "0102 0002 4143 0104 0002 C00C";

Bytes FromHex(std::string digits) {
    std::erase(digits, ' ');
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(static_cast<UINT8>(ParseUnsigned(digits.substr(i, 2), 16).value()));
    }
    return bytes;
}

std::string HostUniq(int count) {
    return Format("0103 0004 %02x000000", count);
}

class Pppoe : public FirmwareTest {
protected:
    void Discovery(PPPOE_CODE code, const std::string& tags, MacAddress source = kServer) {
        link.Receive(PppoeFrame{kClient, source, kEtherTypeDiscovery, code, code == PPPOE_PADO ? UINT16{0} : kSession,
                                FromHex(tags)}
                         .Serialize());
    }

    // Returns the PPP packets that the client sends in turn.
    std::vector<Bytes> Ppp(const std::string& packet) {
        sent.clear();
        link.Receive(
            PppoeFrame{kClient, kServer, kEtherTypeSession, PPPOE_SESSION_DATA, kSession, FromHex(packet)}.Serialize());
        status = link.ppp().Advance();
        std::vector<Bytes> packets;
        for (const Bytes& frame : sent) {
            packets.push_back(ToBytes(PppoeFrame::Parse(frame).value().Payload));
        }
        return packets;
    }

    void Expect(const std::string& packet, const std::vector<std::string>& answers) {
        std::vector<Bytes> expected;
        std::ranges::transform(answers, std::back_inserter(expected), FromHex);
        EXPECT_EQ(Ppp(packet), expected) << "after " << packet;
    }

    PppoeFrame Last() const { return PppoeFrame::Parse(sent.back()).value(); }

    void OpenSession() {
        link.StartDiscovery();
        Discovery(PPPOE_PADO, kOffer + HostUniq(1));
        Discovery(PPPOE_PADS, kService + HostUniq(2));
        link.ppp().Advance();
        ASSERT_EQ(ToBytes(Last().Payload.first(12)), FromHex("C021 0101 000E 0104 05D4 0506"));
        magic = Format("%08x", ByteReader(Last().Payload.last(4)).U32BigEndian());
    }

    std::vector<Bytes> sent;
    EFI_STATUS status = EFI_NOT_READY;
    std::string magic;
    PppoeLink link{kClient,
                   {.Login_Name = "me", .Login_Password = "secret"},
                   {[this](Bytes frame) { sent.push_back(std::move(frame)); }, [] {}}};
};

TEST_F(Pppoe, GivesUpAfterSixPadisWhateverUselessOffersArrive) {
    link.StartDiscovery();
    for (int count = 1; count <= 6; ++count) {
        EXPECT_EQ(Last().Destination, kBroadcastMac);
        EXPECT_EQ(ToBytes(Last().Payload), FromHex(kService + HostUniq(count)));
        Discovery(PPPOE_PADO, kOffer + HostUniq(count) + "0203 0000");
        Discovery(PPPOE_PADO, kOffer + HostUniq(count - 1));
        Discovery(PPPOE_PADO, "0101 0001 58 0102 0002 4143" + HostUniq(count));
        Discovery(PPPOE_PADO, kOffer + HostUniq(count) + "0105 FFFF");
        link.Tick();
    }
    EXPECT_EQ(sent.size(), 6u);
    EXPECT_EQ(link.state(), PppoeLink::State::kIdle);
}

TEST_F(Pppoe, EchoesTheCookieAndListensToTheChosenConcentratorOnly) {
    link.StartDiscovery();
    Discovery(PPPOE_PADO, kOffer + HostUniq(1));
    EXPECT_EQ(ToBytes(Last().Payload), FromHex(kService + HostUniq(2) + "0104 0002 C00C"));
    Discovery(PPPOE_PADS, kService + HostUniq(2), kStranger);
    EXPECT_EQ(link.state(), PppoeLink::State::kPadrSent);
    Discovery(PPPOE_PADS, kService + HostUniq(2));
    Discovery(PPPOE_PADT, "", kStranger);
    EXPECT_EQ(link.state(), PppoeLink::State::kSession);
    EXPECT_EQ(ToBytes(BytesOf(link.DescribeSession())),
              FromHex("01 020000000001 020000000002 00 6488 11 00 0102 2100"));
    link.Terminate();
    EXPECT_EQ(std::pair(Last().Code, Last().SessionId), std::pair(PPPOE_PADT, kSession));
}

TEST_F(Pppoe, SaysWhyAnOfferOrAConfirmationIsDropped) {
    // Whether the lines were traced in this order since the last look.
    const auto said = [this](std::initializer_list<std::string_view> lines) {
        size_t position = 0;
        for (const std::string_view line : lines) {
            position = machine.status_codes.trace.find(line, position);
            if (position == std::string::npos) {
                break;
            }
        }
        machine.status_codes.trace.clear();
        return position != std::string::npos;
    };
    link.StartDiscovery();
    Discovery(PPPOE_PADO, kOffer + "0103 0002 0100");
    EXPECT_TRUE(said({"PPPOE Receive PADO\n", "Host-Uniq tag has wrong length: 2\n"}));
    Bytes other_version =
        PppoeFrame{kClient, kServer, kEtherTypeDiscovery, PPPOE_PADO, 0, FromHex(kOffer + HostUniq(1))}.Serialize();
    other_version[14] = 0x12;
    link.Receive(other_version);
    EXPECT_TRUE(said({"Receive Discovery Session\n", "Wrong Type: 0x12\n", "Packet is Invalid\n"}));
    EXPECT_EQ(link.state(), PppoeLink::State::kPadiSent);

    Discovery(PPPOE_PADO, kOffer + HostUniq(1));
    EXPECT_EQ(link.state(), PppoeLink::State::kPadrSent);
    link.Receive(
        PppoeFrame{kClient, kServer, kEtherTypeDiscovery, PPPOE_PADS, 0, FromHex(kService + HostUniq(2) + "0203 0000")}
            .Serialize());
    EXPECT_TRUE(said({"ErrorType: Generic-Error\n"}));
    Discovery(PPPOE_PADS, kService + "0103 0005 0200000000");
    EXPECT_TRUE(said({"Host-Uniq tag has wrong length: 5\n"}));
    EXPECT_EQ(link.state(), PppoeLink::State::kPadrSent);
    Discovery(PPPOE_PADS, kService + "0101 0000" + kService + HostUniq(2));
    EXPECT_TRUE(said(
        {"ServiceName = BIOS\n", "ServiceName = \n", "more than one service name received\n", "ServiceName = BIOS\n"}));
    EXPECT_EQ(link.state(), PppoeLink::State::kSession);
}

TEST_F(Pppoe, EachLinkRequestDrawsItsOwnMagicNumberAndEchoesCarryTheFirst) {
    const std::string first = Format("%08x", __builtin_bswap32(GetTimeRandom()));
    machine.events.Advance(std::chrono::seconds(1));
    OpenSession();
    EXPECT_NE(magic, first);
    Expect("C021 0903 000A 00000000 BEEF", {"C021 0A03 000A" + first + "BEEF"});
    // Only the first is taken for a loop.
    Expect("C021 0104 000A 0506" + magic, {"C021 0204 000A 0506" + magic});
}

TEST_F(Pppoe, ChapLoginEndsWithTheAddressFromTheNak) {
    OpenSession();
    Expect("C021 0109 0009 0305 C22305", {"C021 0209 0009 0305 C22305"});
    Expect("C223 0107 0015 10 000102030405060708090A0B0C0D0E0F", {});
    Expect("C021 0201 0004", {});
    Expect("C223 0107 0015 10 000102030405060708090A0B0C0D0E0F",
           {"C223 0207 0017 10 821643665b430359e52ac524d29c8f95 6D65"});
    // Before the Success IPCP does not listen; after it, the peer's request alone opens it.
    Expect("8021 0100 000A 0306 0A000001", {});
    Expect("C223 0307 0004", {});
    EXPECT_EQ(link.ppp().ipcp().state(), PppState::kAckRcvd);
    Expect("8021 0101 000A 0306 0A000001",
           {"8021 0201 000A 0306 0A000001", "8021 0102 0016 0306 00000000 8106 00000000 8306 00000000"});
    Expect("8021 0302 0010 0306 0A000064 8106 0A000002", {"8021 0103 0016 0306 0A000064 8106 0A000002 8306 00000000"});
    Expect("8021 0102 000A 0306 0A000001", {"8021 0202 000A 0306 0A000001"});
    EXPECT_EQ(status, EFI_NOT_READY);
    Expect("8021 0203 0004", {});
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(link.ppp().ipcp().address(), (EFI_IPv4_ADDRESS{10, 0, 0, 100}));
    EXPECT_EQ(link.ppp().ipcp().dns_server(), (EFI_IPv4_ADDRESS{10, 0, 0, 2}));
}

TEST_F(Pppoe, RefusedPapLoginFailsWithoutTracingThePassword) {
    OpenSession();
    Expect("C021 0201 0004", {});
    Expect("C021 0109 0008 0304 C023", {"C021 0209 0008 0304 C023", "C023 0102 000E 02 6D65 06 736563726574"});
    Expect("C023 0302 0004", {});
    EXPECT_EQ(status, EFI_INVALID_PARAMETER);
    // An Ack after the Nak lets nothing in: IPCP still ignores the peer.
    Expect("C023 0202 0004", {});
    Expect("8021 0101 000A 0306 0A000001", {});
    EXPECT_EQ(status, EFI_INVALID_PARAMETER);
    EXPECT_EQ(machine.status_codes.trace.find("secret"), std::string::npos);
}

// IPCP listens only once the login is accepted; then it answers the peer's request before it sends its own.
TEST_F(Pppoe, PapAckLetsIpcpAnswerThePeerFirst) {
    OpenSession();
    Expect("C021 0201 0004", {});
    Expect("C021 0109 0008 0304 C023", {"C021 0209 0008 0304 C023", "C023 0102 000E 02 6D65 06 736563726574"});
    Expect("8021 0101 000A 0306 0A000001", {});
    Expect("C023 0202 0004", {});
    EXPECT_EQ(link.ppp().ipcp().state(), PppState::kReqSent);
    Expect("8021 0102 000A 0306 0A000001",
           {"8021 0202 000A 0306 0A000001", "8021 0103 0016 0306 00000000 8106 00000000 8306 00000000"});
    EXPECT_EQ(status, EFI_NOT_READY);
    Expect("8021 0203 0016 0306 00000000 8106 00000000 8306 00000000", {});
    EXPECT_EQ(status, EFI_SUCCESS);
}

TEST_F(Pppoe, NegotiatesWithoutALoginAndFailsWhenTheAddressIsRejected) {
    OpenSession();
    Expect("C021 0201 0004", {});
    EXPECT_EQ(Ppp("C021 0109 0004").size(), 2u);
    Expect("8021 0402 000A 8306 00000000", {});
    EXPECT_EQ(status, EFI_NOT_READY);
    Expect("8021 0402 000A 0306 00000000", {});
    EXPECT_EQ(status, EFI_UNSUPPORTED);
}

// The peer takes our address back once the addresses are agreed: until it lets the link go, only a Terminate-Request
// or a Configure-Reject that leaves the address alone is heard.
class StoppingPppoe : public Pppoe {
protected:
    void SetUp() override {
        OpenSession();
        Expect("C021 0201 0004", {});
        EXPECT_EQ(Ppp("C021 0109 0004").size(), 2u);
        Expect("8021 0202 0016 0306 00000000 8106 00000000 8306 00000000", {});
        Expect("8021 0101 000A 0306 0A000001", {"8021 0201 000A 0306 0A000001"});
        ASSERT_EQ(status, EFI_SUCCESS);
        Expect("8021 0402 000A 0306 0A000064", {"8021 0503 0004"});
        for (const char* dropped :
             {"8021 0103 000A 0306 0A000001", "8021 0204 0004", "8021 0A05 0004", "8021 0405 000A 0306 00000000"}) {
            Expect(dropped, {});
            EXPECT_EQ(status, EFI_NOT_READY) << "after " << dropped;
        }
    }

    // Link control has gone down with the addresses.
    void ExpectLinkDown() {
        EXPECT_EQ(status, EFI_UNSUPPORTED);
        Expect("C021 0907 0008 00000000", {});
    }
};

TEST_F(StoppingPppoe, EndsOnTheTerminateRequest) {
    Expect("8021 0506 0004", {"8021 0606 0004"});
    ExpectLinkDown();
}

TEST_F(StoppingPppoe, EndsOnARejectOfTheNameServers) {
    Expect("8021 0406 000A 8106 00000000", {});
    ExpectLinkDown();
}

TEST_F(Pppoe, AnswersLinkControlAndDropsWhatIsMalformed) {
    OpenSession();
    Expect("C021 0101 0007 0D03 06", {"C021 0401 0007 0D03 06"});
    Expect("C021 0102 000B 0D03 06 0304 C027", {"C021 0302 0008 0304 C023"});
    Expect("C021 0903 000A 00000000 BEEF", {"C021 0A03 000A" + magic + "BEEF"});
    Expect("C021 0C04 0004", {"C021 0704 0008 0C04 0004"});
    Expect("0057 0105 FFFF", {"C021 0805 000A 0057 0105 FFFF"});
    const Bytes nak = Ppp("C021 0106 000A 0506" + magic).at(0);
    EXPECT_EQ(ToBytes(ByteSpan(nak).first(8)), FromHex("C021 0306 000A 0506"));
    EXPECT_NE(ToBytes(ByteSpan(nak).last(4)), FromHex(magic));
    for (const char* dropped : {"0021 4500", "C021 0907 FFFF 00000000", "C021 0108 0006 0100", "C021 0109 0006 0104",
                                "C021 010A 0003", "C0"}) {
        Expect(dropped, {});
    }
    Expect("C021 070B 0004", {});
    EXPECT_EQ(status, EFI_UNSUPPORTED);
}

}  // namespace

using LinkControl = FirmwareTest;

TEST_F(LinkControl, AnswersAnEchoOnlyWithAMagicNumberOfItsOwn) {
    for (const UINT32 magic_number : {0u, 0x01020304u}) {
        std::vector<Bytes> sent;
        PppSender sender([&sent](ByteSpan packet) { sent.push_back(ToBytes(packet)); });
        LCPService lcp(sender, magic_number);
        lcp.Enter(PppState::kOpened);
        const Bytes request = FromHex("0903 000A 00000000 BEEF");
        lcp.Receive(LCP_PACKET::Parse(request).value());
        EXPECT_EQ(sent.size(), magic_number == 0 ? 0u : 1u) << magic_number;
    }
}
