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
    // At once, because the peer's first IPCP request may be the very next packet. After a login the login's answer
    // has moved IPCP on already.
    if (ipcp_.state() == PppState::kInitial && lcp_.state() == PppState::kOpened && !lcp_.authentication()) {
        ipcp_.Start();
    }
}

void PPPContext::Dispatch(UINT16 protocol, const LCP_PACKET& packet) {
    if (protocol == PPP_LCP_PROTOCOL) {
        lcp_.Receive(packet);
    } else if (protocol == PPP_IPCP_PROTOCOL) {
        ipcp_.Receive(packet);
        // Without addresses the link is of no use.
        lcp_.GoDownWith(ipcp_);
    } else if (protocol == PPP_PAP_PROTOCOL) {
        // IPCP then waits for the peer's request, and answers it before sending its own.
        if (login_.ReceivePap(packet) && ipcp_.state() != PppState::kOpened) {
            Trace("Authentication Success\n");
            ipcp_.Enter(PppState::kReqSent);
            Trace("IPCP CurrentState set to REQ_SENT\n");
        }
    } else if (lcp_.state() == PppState::kOpened) {
        // IPCP takes the peer's request as if its own had been acknowledged.
        if (login_.ReceiveChap(packet)) {
            ipcp_.Enter(PppState::kAckRcvd);
        }
    }
}

bool PPPContext::IsAdmitted() const {
    return lcp_.state() == PppState::kOpened &&
           (!lcp_.authentication() || login_.verdict() == PppLogin::Verdict::kAccepted);
}

EFI_STATUS PPPContext::Advance() {
    if (login_.verdict() == PppLogin::Verdict::kRefused) {
        Trace(lcp_.authentication() == PPP_CHAP_PROTOCOL ? "CHAP_FAIL\n" : "PAP_FAIL\n");
        return EFI_INVALID_PARAMETER;
    }
    if (lcp_.IsDown() || ipcp_.IsDown()) {
        Trace(ipcp_.IsDown() ? "IPCP_FAIL\n" : "LCP_FAIL\n");
        return EFI_UNSUPPORTED;
    }
    if (phase_ == Phase::kNotStarted) {
        phase_ = Phase::kLink;
        Trace("!!PPP LCP Configure Request!!\n");
        Trace("Check PPP Output\n");
        Trace("PPP LCP Configure Request\n");
        lcp_.SendConfigureRequest();
    }
    if (phase_ == Phase::kLink && lcp_.state() == PppState::kOpened) {
        phase_ = Phase::kLogin;
        if (lcp_.authentication() == PPP_CHAP_PROTOCOL) {
            Trace("!!PPP CHAP Configure Request!!\n");
        } else if (lcp_.authentication() == PPP_PAP_PROTOCOL) {
            Trace("!!PPP PAP Configure Request!!\n");
            Trace("Check PPP Output\n");
            login_.PapSendAuthenticate();
        }
    }
    // After a login the peer speaks first: its acknowledged request shows that it is ready for ours, which is sent
    // only once. CHAP's success leaves IPCP open on the peer's request alone, so it waits for the answer to ours again.
    const bool peer_ready = lcp_.authentication() == PPP_PAP_PROTOCOL ? ipcp_.state() == PppState::kAckSent
                                                                      : ipcp_.state() == PppState::kOpened;
    if (phase_ == Phase::kLogin && IsAdmitted() && (!lcp_.authentication() || peer_ready)) {
        if (lcp_.authentication() == PPP_CHAP_PROTOCOL) {
            ipcp_.Enter(PppState::kAckSent);
        }
        phase_ = Phase::kNetwork;
        Trace("!!PPP IPCP Configure Request!!\n");
        Trace("Check PPP Output\n");
        ipcp_.SendConfigureRequest();
    }
    return phase_ == Phase::kNetwork && ipcp_.state() == PppState::kOpened ? EFI_SUCCESS : EFI_NOT_READY;
}
