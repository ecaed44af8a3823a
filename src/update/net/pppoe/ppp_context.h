#pragma once

#include "update/net/pppoe/ipcp.h"
#include "update/net/pppoe/lcp.h"
#include "update/net/pppoe/ppp_login.h"

// One PPP link: link control, then the login that the peer asks for, then the addresses.
class PPPContext {
public:
    PPPContext(const ConfigData& config, std::function<void(ByteSpan)> send);

    // The peer may speak from now on.
    void OnLinkUp() { lcp_.Start(); }
    // `packet` starts with its protocol number.
    void Receive(ByteSpan packet);

    // Takes the next step when the peer is ready for it. EFI_NOT_READY until the addresses are agreed,
    // EFI_INVALID_PARAMETER when the login is refused, EFI_UNSUPPORTED when a negotiation has failed.
    EFI_STATUS Advance();

    void ForgetPassword() { login_.ForgetPassword(); }
    const IPCPPtr& ipcp() const { return ipcp_; }

private:
    enum class Phase { kNotStarted, kLink, kLogin, kNetwork };

    void Dispatch(UINT16 protocol, const LCP_PACKET& packet);
    bool IsAdmitted() const;

    Phase phase_ = Phase::kNotStarted;
    PppSender sender_;
    LCPService lcp_;
    PppLogin login_;
    IPCPPtr ipcp_;
};
