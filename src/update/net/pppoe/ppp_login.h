#pragma once

#include <string>

#include "platform/modules/orva_network.h"
#include "update/net/pppoe/ppp_packet.h"

// Proves the account to the peer with PAP (RFC 1334) or with CHAP and MD5 (RFC 1994).
class PppLogin {
public:
    enum class Verdict { kPending, kAccepted, kRefused };

    PppLogin(PppSender& sender, const ConfigData& config);
    ~PppLogin() { ForgetPassword(); }

    void PapSendAuthenticate();
    // Each is true for a packet that lets the account in.
    bool ReceivePap(const LCP_PACKET& packet);
    bool ReceiveChap(const LCP_PACKET& packet);

    void ForgetPassword() { Wipe(password_); }
    Verdict verdict() const { return verdict_; }

private:
    void ChapSendResponse(const LCP_PACKET& challenge);
    bool Decide(bool accepted, bool refused);

    PppSender& sender_;
    std::string name_;
    Bytes password_;
    Verdict verdict_ = Verdict::kPending;
};
