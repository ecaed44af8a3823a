#include "update/net/pppoe/ppp_context.h"

#include "platform/status_code.h"

PPPContext::PPPContext(const ConfigData& config, std::function<void(ByteSpan)> send)
    : sender_(std::move(send)),
      lcp_(sender_),
      login_(sender_, config),
      ipcp_(sender_, config.RequestedDns1, config.RequestedDns2) {}

void PPPContext::Receive(ByteSpan bytes) {
    ByteReader reader(bytes);
    const UINT16 protocol = reader.U16BigEndian();
    // IPv4, whose number may be cut to one byte, is another driver's.
    if (!reader.ok() || protocol == PPP_IPV4_PROTOCOL || bytes[0] == PPP_IPV4_PROTOCOL) {
        return;
    }
    if (protocol != PPP_LCP_PROTOCOL && protocol != PPP_PAP_PROTOCOL && protocol != PPP_CHAP_PROTOCOL &&
        protocol != PPP_IPCP_PROTOCOL) {
        lcp_.RejectProtocol(bytes);
    } else if (const std::optional<LCP_PACKET> packet = LCP_PACKET::Parse(reader.rest())) {
        Dispatch(protocol, *packet);
    }
    // At once, because the peer's first IPCP request may be the very next packet.
    if (ipcp_.state() == PppState::kInitial && IsAdmitted()) {
        ipcp_.Start();
    }
}

void PPPContext::Dispatch(UINT16 protocol, const LCP_PACKET& packet) {
    Trace("PPP: received %04x code %d, identifier %d", protocol, packet.Code, packet.Identifier);
    if (protocol == PPP_LCP_PROTOCOL) {
        lcp_.Receive(packet);
    } else if (protocol == PPP_IPCP_PROTOCOL) {
        ipcp_.Receive(packet);
        // Without addresses the link is of no use.
        lcp_.GoDownWith(ipcp_);
    } else if (protocol == PPP_PAP_PROTOCOL) {
        login_.ReceivePap(packet);
    } else if (lcp_.state() == PppState::kOpened) {
        login_.ReceiveChap(packet);
    }
}

bool PPPContext::IsAdmitted() const {
    return lcp_.state() == PppState::kOpened &&
           (!lcp_.authentication() || login_.verdict() == PppLogin::Verdict::kAccepted);
}

EFI_STATUS PPPContext::Advance() {
    if (login_.verdict() == PppLogin::Verdict::kRefused) {
        Trace("PPP: the login was refused");
        return EFI_INVALID_PARAMETER;
    }
    if (lcp_.IsDown() || ipcp_.IsDown()) {
        Trace(ipcp_.IsDown() ? "PPP: IPCP failed" : "PPP: LCP failed");
        return EFI_UNSUPPORTED;
    }
    if (phase_ == Phase::kNotStarted) {
        phase_ = Phase::kLink;
        lcp_.SendConfigureRequest();
    }
    if (phase_ == Phase::kLink && lcp_.state() == PppState::kOpened) {
        phase_ = Phase::kLogin;
        if (lcp_.authentication() == PPP_PAP_PROTOCOL) {
            login_.PapSendAuthenticate();
        }
    }
    // After a login the peer speaks first: its request shows that it is ready for ours, which is sent only once.
    if (phase_ == Phase::kLogin && IsAdmitted() && (!lcp_.authentication() || ipcp_.state() == PppState::kAckSent)) {
        phase_ = Phase::kNetwork;
        ipcp_.SendConfigureRequest();
    }
    return phase_ == Phase::kNetwork && ipcp_.state() == PppState::kOpened ? EFI_SUCCESS : EFI_NOT_READY;
}
