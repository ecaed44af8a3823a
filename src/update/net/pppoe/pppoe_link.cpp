#include "update/net/pppoe/pppoe_link.h"

#include <algorithm>

#include "platform/print.h"
#include "platform/status_code.h"

namespace {

constexpr std::string_view kServiceName = "BIOS";
constexpr int kMaxRetries = 5;

bool IsOurService(ByteSpan name) {
    return Equal(name, ContentBytes(kServiceName));
}

bool Contradicts(const Bytes& recorded, const std::optional<ByteSpan>& offered) {
    return !recorded.empty() && offered && !Equal(recorded, *offered);
}

constexpr size_t kTracedPayload = 30;

// The header, and the start of the payload unless it may hold the password of a PAP request.
void TraceFrame(const char* heading, const PppoeFrame& frame) {
    Trace("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", heading, frame.EtherType,
          frame.VersionType, frame.Code, frame.SessionId, frame.Payload.size());
    if (frame.EtherType == kEtherTypeSession &&
        ByteReader(frame.Payload).U16BigEndian() == static_cast<UINT16>(PPP_PAP_PROTOCOL)) {
        return;
    }
    std::string bytes;
    for (const UINT8 byte : frame.Payload.first(std::min(frame.Payload.size(), kTracedPayload))) {
        bytes += Format("%02x ", byte);
    }
    Trace("%a\n", bytes);
}

bool HasOurVersion(const PppoeFrame& frame) {
    if (frame.VersionType == kPppoeVersionType) {
        return true;
    }
    Trace("Wrong Type: 0x%x\n", frame.VersionType);
    Trace("Packet is Invalid\n");
    return false;
}

}  // namespace

PppoeLink::PppoeLink(MacAddress own_address, const ConfigData& config, Wire wire)
    : wire_(std::move(wire)),
      client_address_(own_address),
      ppp_(config, [this](ByteSpan packet) { Send(kEtherTypeSession, PPPOE_SESSION_DATA, packet); }) {}

void PppoeLink::StartDiscovery() {
    server_address_ = kBroadcastMac;
    session_id_ = 0;
    BeginStep(State::kPadiSent);
}

void PppoeLink::Tick() {
    if (state_ == State::kSession) {
        return;  // The session's own protocols watch it from here.
    }
    if (state_ != State::kPadiSent && state_ != State::kPadrSent) {
        return Trace("PPPOE Debug Message:strange state %d\n", static_cast<int>(state_));
    }
    const bool padi = state_ == State::kPadiSent;
    Trace(padi ? "PPPOE Debug Message:Timing State PADI\n" : "PPPOE Debug Message:Timing State PADR");
    if (retries_++ < kMaxRetries) {
        Trace(padi ? "PPPOE Debug Message:sending PADI\n" : "PPPOE Debug Message:sending PADR\n");
        SendDiscoveryRequest();
    } else {
        Trace(padi ? "PPPOE Debug Message:PADI retries exceeded\n" : "PPPOE Debug Message:PADR retries exceeded\n");
        Terminate();
    }
}

void PppoeLink::Receive(ByteSpan bytes) {
    Trace("PPPOE Input Frame\n");
    const std::optional<PppoeFrame> frame = PppoeFrame::Parse(bytes);
    if (!frame) {
        return;
    }
    TraceFrame("Receive_PPPOE_Frame", *frame);
    if (frame->EtherType == kEtherTypeDiscovery) {
        ReceiveDiscoveryFrame(*frame);
    } else {
        ReceiveSessionFrame(*frame);
    }
}

void PppoeLink::Terminate() {
    Trace("PPPOETerminate\n");
    if (state_ == State::kIdle) {
        Trace("PPPOE Current State is IDLE\n");
        return;
    }
    if (state_ == State::kSession) {
        Trace("PPPOE PADT\n");
        Send(kEtherTypeDiscovery, PPPOE_PADT, {});
    }
    state_ = State::kIdle;
    Trace("PPPOEState set to IDLE\n");
    ac_name_.clear();
    ac_cookie_.clear();
}

OrvaPppoeData PppoeLink::DescribeSession() const {
    return {.Valid = true,
            .ClientAddress = client_address_,
            .ServerAddress = server_address_,
            .EtherType = kEtherTypeSession,
            .VersionType = kPppoeVersionType,
            .Code = PPPOE_SESSION_DATA,
            .SessionId = __builtin_bswap16(session_id_),
            .PppProtocol = PPP_IPV4_PROTOCOL};
}

void PppoeLink::ReceiveDiscoveryFrame(const PppoeFrame& frame) {
    Trace("Receive Discovery Session\n");
    if (!HasOurVersion(frame)) {
        return;
    }
    const std::optional<DiscoveryTags> tags = DiscoveryTags::Parse(frame.Payload);
    if (!tags) {
        Trace("Tags is Invalid\n");
        return;
    }
    const bool broadcast = frame.Destination == kBroadcastMac;
    const bool from_server = frame.Source == server_address_;
    switch (frame.Code) {
    case PPPOE_PADO:
        if (frame.SessionId != 0) {
            return Trace("PADO with nonzero session id\n");
        }
        if (broadcast) {
            return Trace("PADO Destion is broadcast address\n");
        }
        if (state_ != State::kPadiSent) {
            return Trace("State Error: %d\n", static_cast<int>(state_));
        }
        return ReceivePado(frame, *tags);
    case PPPOE_PADS:
        if (broadcast) {
            return Trace("PADO Destion is broadcast address\n");
        }
        if (state_ != State::kPadrSent) {
            return Trace("State Error: %d\n", static_cast<int>(state_));
        }
        // Only the concentrator that was asked may grant the session.
        if (from_server) {
            ReceivePads(frame, *tags);
        }
        return;
    case PPPOE_PADT:
        if (broadcast) {
            return Trace("PADT Destion is broadcast address\n");
        }
        if (frame.SessionId == 0) {
            return Trace("PADT with 0 session id\n");
        }
        if (state_ != State::kSession) {
            return Trace("State Error: %d\n", static_cast<int>(state_));
        }
        Trace("PPPOEReceivePADT");
        if (from_server && frame.SessionId == session_id_) {
            state_ = State::kEndedByPeer;
        }
        return;
    default:
        return Trace("PPPOE Debug Message: unkown packet code 0x%x\n", frame.Code);
    }
}

void PppoeLink::ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags) {
    Trace("PPPOE Receive PADO\n");
    if (tags.WrongHostUniqLength) {
        return Trace("Host-Uniq tag has wrong length: %x\n", *tags.WrongHostUniqLength);
    }
    if (!tags.HostUniq) {
        return Trace("HaveHostUniq = 0\n");
    }
    if (!tags.AcName) {
        return Trace("ACName == NULL\n");
    }
    if (tags.ReportsError) {
        return Trace("ERROR Type\n");
    }
    if (*tags.HostUniq != host_uniq_) {
        return Trace("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", *tags.HostUniq, host_uniq_);
    }
    if (std::ranges::none_of(tags.ServiceNames, IsOurService)) {
        return Trace("CheckPassFlag = %x\n", 0);
    }
    if (Contradicts(ac_name_, tags.AcName)) {
        Trace("ConfigData->ACName is %a\n", LoadString8(ac_name_));
        Trace("Received ACName is %a\n", LoadString8(*tags.AcName));
        return Trace("AC Name different with earlier record\n");
    }
    if (Contradicts(ac_cookie_, tags.AcCookie)) {
        return Trace("AC Cookie different with earlier record\n");
    }
    ac_name_ = ToBytes(*tags.AcName);
    if (tags.AcCookie) {
        ac_cookie_ = ToBytes(*tags.AcCookie);
    }
    server_address_ = frame.Source;
    BeginStep(State::kPadrSent);
}

void PppoeLink::ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags) {
    Trace("PPPOE Receive PADS\n");
    for (size_t i = 0; i < tags.ServiceNames.size(); ++i) {
        Trace("ServiceName = %a\n", LoadString8(tags.ServiceNames[i]));
        if (i != 0) {
            Trace("more than one service name received\n");
        }
    }
    if (tags.WrongHostUniqLength) {
        return Trace("Host-Uniq tag has wrong length: %d\n", *tags.WrongHostUniqLength);
    }
    if (!tags.HostUniq || tags.ServiceNames.empty() || (tags.ReportsError && frame.SessionId != 0)) {
        return;
    }
    if (*tags.HostUniq != host_uniq_) {
        return Trace("wrong Host-Uniq: 0x%x\n", *tags.HostUniq);
    }
    if (tags.ReportsError) {
        return Trace("ErrorType: %a\n", tags.ErrorName);
    }
    session_id_ = frame.SessionId;
    state_ = State::kSession;
    if (!IsOurService(tags.ServiceNames.back())) {
        Terminate();
        return;
    }
    wire_.OnSessionStart();
    ppp_.OnLinkUp();
}

void PppoeLink::ReceiveSessionFrame(const PppoeFrame& frame) {
    Trace("Receive Session Phase\n");
    if (!HasOurVersion(frame)) {
        return;
    }
    if (frame.Code != PPPOE_SESSION_DATA) {
        return Trace("Session stage packet with non-0 code\n");
    }
    if (frame.SessionId != session_id_) {
        return Trace("Session id is no match\n");
    }
    if (frame.Source != server_address_) {
        return Trace("Packet not from expected server\n");
    }
    if (frame.Destination != client_address_) {
        return Trace("Packet is not directly for us\n");
    }
    if (state_ == State::kSession) {
        ppp_.Receive(frame.Payload);
    }
}

void PppoeLink::BeginStep(State state) {
    state_ = state;
    retries_ = 0;
    SendDiscoveryRequest();
}

void PppoeLink::SendDiscoveryRequest() {
    const bool requests_session = state_ == State::kPadrSent;
    Trace(requests_session ? "PPPOE PADR\n" : "PPPOE PADI\n");
    ByteWriter tags;
    AddPppoeTag(tags, TAG_SERVICE_NAME, ContentBytes(kServiceName));
    AddPppoeTag(tags, TAG_HOST_UNIQ, BytesOf(++host_uniq_));
    if (requests_session && !ac_cookie_.empty()) {
        AddPppoeTag(tags, TAG_AC_COOKIE, ac_cookie_);
    }
    Send(kEtherTypeDiscovery, requests_session ? PPPOE_PADR : PPPOE_PADI, tags.bytes());
}

void PppoeLink::Send(UINT16 ether_type, PPPOE_CODE code, ByteSpan payload) {
    const PppoeFrame frame{server_address_, client_address_, ether_type, code, session_id_, payload};
    TraceFrame("PPPOE_Send_Frame", frame);
    wire_.Send(frame.Serialize());
}
