#include "update/net/pppoe/control_protocol.h"

using enum PppState;

void ControlProtocol::SendConfigureRequest() {
    sender_.Request(protocol_, LCP_CONFIGURE_REQUEST, OwnOptions());
}

void ControlProtocol::Receive(const LCP_PACKET& packet) {
    if (state_ == kInitial || IsDown()) {
        return;
    }
    if (packet.Code >= LCP_CONFIGURE_REQUEST && packet.Code <= LCP_CONFIGURE_REJECT) {
        // While stopping, only a Configure-Reject can still say whether the peer lets the link go.
        if (const std::optional<Options> options = packet.Options();
            options && (state_ != kStopping || packet.Code == LCP_CONFIGURE_REJECT)) {
            OnConfigure(packet, *options);
        }
    } else if (packet.Code == LCP_TERMINATE_REQUEST) {
        OnTerminateRequest(packet);
    } else if (packet.Code == LCP_TERMINATE_ACK) {
        OnTerminateAck();
    } else if (!OnOtherCode(packet)) {
        Answer(packet, LCP_CODE_REJECT, packet.Whole);
    }
}

void ControlProtocol::Renegotiate() {
    SendConfigureRequest();
    state_ = kReqSent;
}

void ControlProtocol::GiveUp() {
    if (state_ == kOpened) {
        sender_.Request(protocol_, LCP_TERMINATE_REQUEST, {});
        state_ = kStopping;
    } else {
        state_ = kStopped;
    }
}

void ControlProtocol::OnConfigure(const LCP_PACKET& packet, const Options& options) {
    switch (packet.Code) {
    case LCP_CONFIGURE_REQUEST:
        return OnConfigureRequest(packet, options);
    case LCP_CONFIGURE_ACK:
        return OnConfigureAck();
    case LCP_CONFIGURE_NAK:
        return OnConfigureNak(packet, options);
    default:
        return OnConfigureReject(options);
    }
}

void ControlProtocol::OnConfigureRequest(const LCP_PACKET& packet, const Options& options) {
    if (state_ == kOpened) {
        Renegotiate();
    }
    Objections objections;
    for (const PppOption& option : options) {
        CheckPeerOption(option, objections);
    }
    if (objections.Nak.size() == 0 && objections.Reject.size() == 0) {
        Answer(packet, LCP_CONFIGURE_ACK, packet.Data);
        state_ = state_ == kAckRcvd ? kOpened : kAckSent;
        return;
    }
    if (objections.Nak.size() != 0) {
        Answer(packet, LCP_CONFIGURE_NAK, objections.Nak.bytes());
    } else {
        Answer(packet, LCP_CONFIGURE_REJECT, objections.Reject.bytes());
    }
    if (state_ == kAckSent) {
        state_ = kReqSent;
    }
}

void ControlProtocol::OnConfigureAck() {
    if (IsAcknowledged()) {
        Renegotiate();
    } else {
        state_ = state_ == kAckSent ? kOpened : kAckRcvd;
    }
}

void ControlProtocol::OnTerminateRequest(const LCP_PACKET& packet) {
    Answer(packet, LCP_TERMINATE_ACK, packet.Data);
    if (state_ == kStopping) {
        state_ = kStarting;
    } else {
        state_ = state_ == kOpened ? kStopping : kReqSent;
    }
}

void ControlProtocol::OnTerminateAck() {
    if (state_ == kOpened) {
        Renegotiate();
    } else if (state_ == kAckRcvd) {
        state_ = kReqSent;
    } else if (state_ == kStopping) {
        state_ = kStopped;
    }
}
