#pragma once

#include "update/net/pppoe/control_protocol.h"

// Gets the local address and the name servers from the peer (RFC 1332 and 1877).
class IPCPPtr final : public ControlProtocol {
public:
    IPCPPtr(PppSender& sender, EFI_IPv4_ADDRESS dns1, EFI_IPv4_ADDRESS dns2);

    EFI_IPv4_ADDRESS address() const { return address_.Value; }
    EFI_IPv4_ADDRESS dns_server() const { return dns1_.Value; }

private:
    struct Setting {
        UINT8 Type;
        EFI_IPv4_ADDRESS Value;
        bool Wanted = true;
    };

    Bytes OwnOptions() const override;
    void CheckPeerOption(const PppOption& option, Objections& objections) override;
    void OnConfigureNak(const LCP_PACKET& packet, const Options& options) override;
    void OnConfigureReject(const LCP_PACKET& packet, const Options& options) override;
    bool OnOtherCode(const LCP_PACKET& packet) override;

    // Null for any other option, and for one of ours that holds no address.
    Setting* Find(const PppOption& option);

    Setting address_;
    Setting dns1_;
    Setting dns2_;
};
