#pragma once

#include <functional>

#include "update/net/pppoe/ppp_context.h"
#include "update/net/pppoe/pppoe_frame.h"

// Finds an access concentrator and carries PPP to it. It knows nothing of UEFI: frames and timer ticks are fed in.
class PppoeLink {
public:
    enum class State { kIdle, kPadiSent, kPadrSent, kSession, kEndedByPeer };

    struct Wire {
        std::function<void(Bytes frame)> Send;
        // From now on only session frames are wanted.
        std::function<void()> OnSessionStart;
    };

    PppoeLink(MacAddress own_address, const ConfigData& config, Wire wire);

    void StartDiscovery();
    // Every half second. A discovery message is sent six times before the link gives up and is idle.
    void Tick();
    void Receive(ByteSpan frame);
    // Tells the concentrator when there is a session.
    void Terminate();

    State state() const { return state_; }
    PPPContext& ppp() { return ppp_; }
    OrvaPppoeData DescribeSession() const;

private:
    void ReceiveDiscoveryFrame(const PppoeFrame& frame);
    void ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags);
    void ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags);
    void ReceiveSessionFrame(const PppoeFrame& frame);

    void BeginStep(State state);
    void SendDiscoveryRequest();
    void Send(UINT16 ether_type, PPPOE_CODE code, ByteSpan payload);

    Wire wire_;
    MacAddress client_address_;
    MacAddress server_address_ = kBroadcastMac;
    UINT16 session_id_ = 0;
    State state_ = State::kIdle;
    UINT32 host_uniq_ = 0;
    int retries_ = 0;
    Bytes ac_name_;
    Bytes ac_cookie_;
    PPPContext ppp_;
};
