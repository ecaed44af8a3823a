#include "update/net/pppoe/ppp_packet.h"

#include <algorithm>

#include "platform/status_code.h"

namespace {

constexpr size_t kPacketHeaderSize = 4;
constexpr size_t kOptionHeaderSize = 2;

}  // namespace

void PppOption::AppendTo(ByteWriter& options) const {
    options.U8(Type).U8(static_cast<UINT8>(kOptionHeaderSize + Value.size())).Append(Value);
}

std::optional<LCP_PACKET> LCP_PACKET::Parse(ByteSpan bytes) {
    ByteReader reader(bytes);
    LCP_PACKET packet{reader.U8(), reader.U8()};
    const size_t length = reader.U16BigEndian();
    if (length < kPacketHeaderSize || length > bytes.size()) {
        return std::nullopt;
    }
    packet.Whole = bytes.first(length);
    packet.Data = packet.Whole.subspan(kPacketHeaderSize);
    return packet;
}

std::optional<std::vector<PppOption>> LCP_PACKET::Options() const {
    std::vector<PppOption> options;
    for (ByteReader reader(Data); !reader.AtEnd();) {
        const UINT8 type = reader.U8();
        const size_t length = reader.U8();
        if (length < kOptionHeaderSize || length - kOptionHeaderSize > reader.remaining()) {
            return std::nullopt;
        }
        options.push_back({type, reader.Take(length - kOptionHeaderSize)});
    }
    return options;
}

void PppSender::Reply(PPP_PROTOCOL protocol, UINT8 code, UINT8 identifier, ByteSpan data) const {
    data = data.first(std::min(data.size(), kPppMru - kPacketHeaderSize));
    ByteWriter packet;
    packet.U16BigEndian(protocol).U8(code).U8(identifier);
    packet.U16BigEndian(static_cast<UINT16>(kPacketHeaderSize + data.size())).Append(data);
    send_(packet.bytes());
    Wipe(packet.bytes());
}
