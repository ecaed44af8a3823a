#pragma once

#include "update/net/pppoe/ppp_packet.h"

// The option negotiation that LCP and IPCP have in common. It moves on received packets only: nothing is sent again.
class ControlProtocol {
public:
    virtual ~ControlProtocol() = default;

    // From now on packets are answered.
    void Start() { state_ = PppState::kReqSent; }
    // For the login's outcome, which moves IPCP without a packet of its own.
    void Enter(PppState state) { state_ = state; }
    void SendConfigureRequest();
    void Receive(const LCP_PACKET& packet);

    PppState state() const { return state_; }
    bool IsDown() const { return state_ == PppState::kStarting || state_ == PppState::kStopped; }
    // Takes the state of `other` when that one has gone down.
    void GoDownWith(const ControlProtocol& other) {
        if (other.IsDown()) {
            state_ = other.state_;
        }
    }

protected:
    using Options = std::vector<PppOption>;

    // What the peer must change in its request, and what it must leave out.
    struct Objections {
        ByteWriter Nak;
        ByteWriter Reject;
    };

    ControlProtocol(PppSender& sender, PPP_PROTOCOL protocol) : sender_(sender), protocol_(protocol) {}

    virtual Bytes OwnOptions() const = 0;
    virtual void CheckPeerOption(const PppOption& option, Objections& objections) = 0;
    virtual void OnConfigureNak(const LCP_PACKET& packet, const Options& options) = 0;
    virtual void OnConfigureReject(const LCP_PACKET& packet, const Options& options) = 0;
    // Any code after Terminate-Ack; false for one that the protocol does not know.
    virtual bool OnOtherCode(const LCP_PACKET&) { return false; }

    bool IsLcp() const { return protocol_ == PPP_LCP_PROTOCOL; }
    void Answer(const LCP_PACKET& packet, LCP_CODE code, ByteSpan data) const {
        sender_.Reply(protocol_, code, packet.Identifier, data);
    }
    void Renegotiate();
    // Asks the peer to close an open link; one that is not open yet just stops.
    void GiveUp();

    // Whether the peer has acknowledged our options.
    bool IsAcknowledged() const { return state_ == PppState::kAckRcvd || state_ == PppState::kOpened; }

    PppState state_ = PppState::kInitial;

private:
    void TraceReceive(const LCP_PACKET& packet) const;
    void OnConfigure(const LCP_PACKET& packet, const Options& options);
    void OnConfigureRequest(const LCP_PACKET& packet, const Options& options);
    void OnConfigureAck();
    void OnTerminateRequest(const LCP_PACKET& packet);
    void OnTerminateAck();

    PppSender& sender_;
    PPP_PROTOCOL protocol_;
};
