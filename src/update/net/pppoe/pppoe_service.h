#pragma once

#include <list>

#include "update/net/network_child.h"
#include "update/net/pppoe/pppoe_link.h"

// Runs a PppoeLink over a controller's Managed Network protocol. Frames and timer ticks reach the link at
// TPL_CALLBACK, so it goes on answering the peer while the caller uses the session.
class PPPOEService {
public:
    ~PPPOEService() { Stop(); }

    EFI_STATUS Open(EFI_HANDLE controller, const ConfigData& config);

    // EFI_UNSUPPORTED when no concentrator grants a session.
    EFI_STATUS Discover();

    // Brings PPP up and publishes OrvaPppoeData. Fails as PPPContext::Advance does, or with EFI_TIMEOUT.
    EFI_STATUS Negotiate(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns_server);

    EFI_STATUS Stop();

private:
    struct Transmission {
        Bytes Frame;
        Event Completion;
        EFI_MANAGED_NETWORK_TRANSMIT_DATA Data;
        EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token;

        ~Transmission() { Wipe(Frame); }
    };

    EFI_STATUS OpenEnvironment(EFI_HANDLE controller, const ConfigData& config);
    EFI_STATUS ConfigureMnp(UINT16 ether_type);
    EFI_STATUS ArmReceive();
    void OnFrameReceived();
    void SendFrame(Bytes frame);
    // Calls `step` at TPL_CALLBACK until it no longer answers EFI_NOT_READY.
    EFI_STATUS Await(const std::function<EFI_STATUS()>& step);

    UINT32 media_header_size_ = 0;
    std::optional<PppoeLink> link_;
    std::list<Transmission> transmissions_;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_token_{};
    Event frame_received_;
    Event timer_;
    NetworkChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
    NetworkChild<EFI_IP4_PROTOCOL> ip4_;  // Held so that the IP driver stays bound to the controller.
};
