#include "update/net/pppoe/lcp.h"

#include "platform/status_code.h"
#include "update/net/addresses.h"

using enum PppState;

namespace {

enum LcpOptionType : UINT8 {
    kMru = 1,
    kAsyncControlMap = 2,
    kAuthenticationProtocol = 3,
    kMagicNumber = 5,
    kProtocolFieldCompression = 7,
    kAddressFieldCompression = 8,
    kFrameCheckAlternatives = 9,
};

void AppendNumber(ByteWriter& options, LcpOptionType type, UINT16 value) {
    PppOption{type, BytesOf(__builtin_bswap16(value))}.AppendTo(options);
}

// The clock may not have moved since `taken` was drawn.
void AppendOtherMagicNumber(ByteWriter& options, UINT32 taken) {
    const UINT32 drawn = GetTimeRandom();
    PppOption{kMagicNumber, BytesOf(drawn == taken ? ~drawn : drawn)}.AppendTo(options);
}

}  // namespace

LCPService::LCPService(PppSender& sender) : LCPService(sender, GetTimeRandom()) {}

LCPService::LCPService(PppSender& sender, UINT32 magic_number)
    : ControlProtocol(sender, PPP_LCP_PROTOCOL), magic_number_(magic_number) {}

void LCPService::RejectProtocol(ByteSpan packet) const {
    constexpr size_t kIdentifierOffset = 3;
    Answer({.Identifier = Load<UINT8>(packet, kIdentifierOffset).value_or(0)}, LCP_PROTOCOL_REJECT, packet);
}

Bytes LCPService::OwnOptions() const {
    ByteWriter options;
    AppendNumber(options, kMru, kPppMru);
    // Each request draws a number of its own; the one drawn at set-up is what loops are told by and echoes carry.
    PppOption{kMagicNumber, BytesOf(GetTimeRandom())}.AppendTo(options);
    return options.Take();
}

void LCPService::CheckPeerOption(const PppOption& option, Objections& objections) {
    switch (option.Type) {
    case kAuthenticationProtocol:
        if (const UINT16 wanted = ByteReader(option.Value).U16BigEndian();
            wanted == PPP_PAP_PROTOCOL || wanted == PPP_CHAP_PROTOCOL) {
            Trace(wanted == PPP_CHAP_PROTOCOL ? "PPP_CHAP_PROTOCOL\n" : "PPP_PAP_PROTOCOL\n");
            authentication_ = static_cast<PPP_PROTOCOL>(wanted);
        } else {
            AppendNumber(objections.Nak, kAuthenticationProtocol, PPP_PAP_PROTOCOL);
        }
        break;
    case kMagicNumber:
        if (IsOwnMagicNumber(option)) {
            AppendOtherMagicNumber(objections.Nak, magic_number_);
        }
        break;
    case kMru:
    case kAsyncControlMap:
    case kProtocolFieldCompression:
    case kAddressFieldCompression:
    case kFrameCheckAlternatives:
        break;
    default:
        option.AppendTo(objections.Reject);
    }
}

void LCPService::OnConfigureNak(const LCP_PACKET& packet, const Options& options) {
    ByteWriter counter_proposal;
    for (const PppOption& option : options) {
        if (IsOwnMagicNumber(option)) {
            AppendOtherMagicNumber(counter_proposal, magic_number_);
        }
    }
    const bool looped_back = counter_proposal.size() != 0;
    if (looped_back) {
        Answer(packet, LCP_CONFIGURE_NAK, counter_proposal.bytes());
    }
    if (IsAcknowledged()) {
        if (!looped_back) {
            Renegotiate();
        }
    } else if (looped_back == (state_ == kReqSent)) {
        // Our options never change, so asking again helps only after a loop, or once the peer's own are agreed.
        SendConfigureRequest();
    }
}

void LCPService::OnConfigureReject(const LCP_PACKET&, const Options&) {
    if (IsAcknowledged()) {
        Renegotiate();
    }
}

bool LCPService::OnOtherCode(const LCP_PACKET& packet) {
    switch (packet.Code) {
    case LCP_CODE_REJECT:
        GiveUp();
        return true;
    case LCP_ECHO_REQUEST:
        // A magic number of 0 says that none was chosen, so a reply could not tell a looped-back link.
        if (state_ != kStopping && magic_number_ != 0 && packet.Data.size() >= sizeof(magic_number_)) {
            Trace("LCP Send Echo Reply\n");
            Answer(packet, LCP_ECHO_REPLY,
                   ByteWriter().U32(magic_number_).Append(Tail(packet.Data, sizeof(magic_number_))).bytes());
        }
        return true;
    case LCP_ECHO_REPLY:
        return state_ == kOpened;
    default:
        return packet.Code == LCP_DISCARD_REQUEST;
    }
}

bool LCPService::IsOwnMagicNumber(const PppOption& option) const {
    return option.Type == kMagicNumber && Equal(option.Value, BytesOf(magic_number_));
}
