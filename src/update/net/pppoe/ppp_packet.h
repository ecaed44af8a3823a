// The packets of PPP's control and authentication protocols (RFC 1661).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/bytes.h"

inline constexpr UINT16 kPppMru = 1492;

enum PPP_PROTOCOL : UINT16 {
    PPP_IPV4_PROTOCOL = 0x0021,
    PPP_IPCP_PROTOCOL = 0x8021,
    PPP_LCP_PROTOCOL = 0xC021,
    PPP_PAP_PROTOCOL = 0xC023,
    PPP_CHAP_PROTOCOL = 0xC223,
};

enum LCP_CODE : UINT8 {
    LCP_CONFIGURE_REQUEST = 1,
    LCP_CONFIGURE_ACK,
    LCP_CONFIGURE_NAK,
    LCP_CONFIGURE_REJECT,
    LCP_TERMINATE_REQUEST,
    LCP_TERMINATE_ACK,
    LCP_CODE_REJECT,
    LCP_PROTOCOL_REJECT,
    LCP_ECHO_REQUEST,
    LCP_ECHO_REPLY,
    LCP_DISCARD_REQUEST,
};

enum class PppState { kInitial, kStarting, kStopped, kStopping, kReqSent, kAckRcvd, kAckSent, kOpened };

struct PppOption {
    UINT8 Type;
    ByteSpan Value;

    void AppendTo(ByteWriter& options) const;
};

// It borrows the received bytes.
struct LCP_PACKET {
    UINT8 Code;
    UINT8 Identifier;
    ByteSpan Data;
    ByteSpan Whole;

    // Nothing when the packet claims more bytes than there are, or fewer than its header has.
    static std::optional<LCP_PACKET> Parse(ByteSpan bytes);
    // The data as a list of options; nothing when an option's length is impossible.
    std::optional<std::vector<PppOption>> Options() const;
};

// Sends the packets of one link, cut to the MRU. Traces never show their contents, which may be a password.
class PppSender {
public:
    // `send` gets the protocol number and the packet.
    explicit PppSender(std::function<void(ByteSpan)> send) : send_(std::move(send)) {}

    // With the next identifier.
    void Request(PPP_PROTOCOL protocol, UINT8 code, ByteSpan data) { Reply(protocol, code, ++identifier_, data); }
    void Reply(PPP_PROTOCOL protocol, UINT8 code, UINT8 identifier, ByteSpan data) const;

private:
    std::function<void(ByteSpan)> send_;
    UINT8 identifier_ = 0;
};
