#include "update/net/pppoe/pppoe_link.h"

#include <algorithm>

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
    if (state_ != State::kPadiSent && state_ != State::kPadrSent) {
        return;
    }
    if (retries_++ < kMaxRetries) {
        SendDiscoveryRequest();
    } else {
        Trace("PPPoE: no answer");
        Terminate();
    }
}

void PppoeLink::Receive(ByteSpan bytes) {
    const std::optional<PppoeFrame> frame = PppoeFrame::Parse(bytes);
    if (!frame) {
        Trace("PPPoE: malformed frame dropped");
    } else if (frame->EtherType == kEtherTypeDiscovery) {
        ReceiveDiscoveryFrame(*frame);
    } else {
        ReceiveSessionFrame(*frame);
    }
}

void PppoeLink::Terminate() {
    if (state_ == State::kSession) {
        Send(kEtherTypeDiscovery, PPPOE_PADT, {});
    }
    state_ = State::kIdle;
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
    Trace("PPPoE: received code %02x, session %04x", frame.Code, frame.SessionId);
    const std::optional<DiscoveryTags> tags = DiscoveryTags::Parse(frame.Payload);
    if (!tags || frame.Destination == kBroadcastMac) {
        return;
    }
    const bool from_server = frame.Source == server_address_;
    const bool answers_last_request = tags->HostUniq == host_uniq_ && !tags->ReportsError;
    if (frame.Code == PPPOE_PADO && state_ == State::kPadiSent && answers_last_request && frame.SessionId == 0) {
        ReceivePado(frame, *tags);
    } else if (frame.Code == PPPOE_PADS && state_ == State::kPadrSent && answers_last_request && from_server) {
        ReceivePads(frame, *tags);
    } else if (frame.Code == PPPOE_PADT && state_ == State::kSession && from_server && frame.SessionId != 0 &&
               frame.SessionId == session_id_) {
        state_ = State::kEndedByPeer;
    }
}

void PppoeLink::ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags) {
    if (!tags.AcName || std::ranges::none_of(tags.ServiceNames, IsOurService) || Contradicts(ac_name_, tags.AcName) ||
        Contradicts(ac_cookie_, tags.AcCookie)) {
        return;
    }
    ac_name_ = ToBytes(*tags.AcName);
    if (tags.AcCookie) {
        ac_cookie_ = ToBytes(*tags.AcCookie);
    }
    server_address_ = frame.Source;
    BeginStep(State::kPadrSent);
}

void PppoeLink::ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags) {
    if (tags.ServiceNames.empty()) {
        return;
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
    if (state_ == State::kSession && frame.Code == PPPOE_SESSION_DATA && frame.SessionId == session_id_ &&
        frame.Source == server_address_ && frame.Destination == client_address_) {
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
    Trace(requests_session ? "PPPoE: PADR" : "PPPoE: PADI");
    ByteWriter tags;
    AddPppoeTag(tags, TAG_SERVICE_NAME, ContentBytes(kServiceName));
    AddPppoeTag(tags, TAG_HOST_UNIQ, BytesOf(++host_uniq_));
    if (requests_session && !ac_cookie_.empty()) {
        AddPppoeTag(tags, TAG_AC_COOKIE, ac_cookie_);
    }
    Send(kEtherTypeDiscovery, requests_session ? PPPOE_PADR : PPPOE_PADI, tags.bytes());
}

void PppoeLink::Send(UINT16 ether_type, PPPOE_CODE code, ByteSpan payload) {
    wire_.Send(PppoeFrame{server_address_, client_address_, ether_type, code, session_id_, payload}.Serialize());
}
