#include "update/net/pppoe/control_protocol.h"

#include "platform/status_code.h"

using enum PppState;

namespace {

// The state's number as the link control's state machine counts them.
UINT8 StateNumber(PppState state) {
    switch (state) {
    case kInitial:
        return 0;
    case kStarting:
        return 1;
    case kStopped:
        return 3;
    case kStopping:
        return 5;
    case kReqSent:
        return 6;
    case kAckRcvd:
        return 7;
    case kAckSent:
        return 8;
    case kOpened:
        return 9;
    }
    return 0;
}

}  // namespace

void ControlProtocol::SendConfigureRequest() {
    Trace(IsLcp() ? "LCP Send Config Req\n" : "NCP_IP_Send_Config_Req\n");
    sender_.Request(protocol_, LCP_CONFIGURE_REQUEST, OwnOptions());
}

void ControlProtocol::TraceReceive(const LCP_PACKET& packet) const {
    if (!IsLcp()) {
        Trace("PPP NCP IP Interpret\n");
        if (state_ == kReqSent || state_ == kAckSent) {
            Trace(state_ == kReqSent ? "NCP_IP_Req_Sent_State\n" : "NCP_IP_Ack_Sent_State\n");
        }
        return;
    }
    Trace("LCPCurrentState = %x\n", StateNumber(state_));
    Trace("PPP_LCP_Interpret\n");
    switch (state_) {
    case kReqSent:
        return Trace("LCP Req Sent State\n");
    case kAckRcvd:
        return Trace("LCP Ack Rcvd State\n");
    case kAckSent:
        return Trace("LCP Ack Sent State\n");
    case kOpened:
        Trace("LCP Open State\n");
        return Trace("received LCP code is %d\n", packet.Code);
    case kStopping:
        return Trace("LCP Stopping State\n");
    default:
        return;
    }
}

void ControlProtocol::Receive(const LCP_PACKET& packet) {
    TraceReceive(packet);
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
        return OnConfigureReject(packet, options);
    }
}

void ControlProtocol::OnConfigureRequest(const LCP_PACKET& packet, const Options& options) {
    if (state_ == kOpened) {
        Renegotiate();
    }
    Trace(IsLcp() ? "LCP_Configure_Req_Check\n" : "NCP_Configure_Req_Check\n");
    Objections objections;
    for (const PppOption& option : options) {
        CheckPeerOption(option, objections);
    }
    if (objections.Nak.size() == 0 && objections.Reject.size() == 0) {
        Trace("LCP Send ACK Message\n");
        Answer(packet, LCP_CONFIGURE_ACK, packet.Data);
        state_ = state_ == kAckRcvd ? kOpened : kAckSent;
        return;
    }
    if (objections.Nak.size() != 0) {
        Trace("LCP Send NACK Message\n");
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
        if (state_ == kAckSent) {
            Trace(IsLcp() ? "Set LCPCurrentState to OPEND\n" : "IPCP Current State = OPENED\n");
        }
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
