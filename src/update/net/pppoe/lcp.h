#pragma once

#include "update/net/pppoe/control_protocol.h"

// Link control (RFC 1661), always as the side that logs in.
class LCPService final : public ControlProtocol {
public:
    explicit LCPService(PppSender& sender);
    // With a magic number of the caller's instead of a drawn one.
    LCPService(PppSender& sender, UINT32 magic_number);

    // `packet` starts with a protocol number that this link does not speak.
    void RejectProtocol(ByteSpan packet) const;

    // PAP or CHAP, when the peer has asked for one.
    std::optional<PPP_PROTOCOL> authentication() const { return authentication_; }

private:
    Bytes OwnOptions() const override;
    void CheckPeerOption(const PppOption& option, Objections& objections) override;
    void OnConfigureNak(const LCP_PACKET& packet, const Options& options) override;
    void OnConfigureReject(const LCP_PACKET& packet, const Options& options) override;
    bool OnOtherCode(const LCP_PACKET& packet) override;

    bool IsOwnMagicNumber(const PppOption& option) const;

    UINT32 magic_number_;
    std::optional<PPP_PROTOCOL> authentication_;
};
