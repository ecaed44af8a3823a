#include "update/net/pppoe/pppoe_frame.h"

std::optional<PppoeFrame> PppoeFrame::Parse(ByteSpan frame) {
    ByteReader reader(frame);
    PppoeFrame parsed{reader.Read<MacAddress>(), reader.Read<MacAddress>(), reader.U16BigEndian()};
    const UINT8 version_type = reader.U8();
    parsed.Code = reader.Read<PPPOE_CODE>();
    parsed.SessionId = reader.U16BigEndian();
    parsed.Payload = reader.Take(reader.U16BigEndian());
    parsed.VersionType = version_type;
    return reader.ok() ? std::optional(parsed) : std::nullopt;
}

Bytes PppoeFrame::Serialize() const {
    ByteWriter frame;
    frame.Write(Destination)
        .Write(Source)
        .U16BigEndian(EtherType)
        .U8(kPppoeVersionType)
        .U8(Code)
        .U16BigEndian(SessionId);
    return frame.U16BigEndian(static_cast<UINT16>(Payload.size())).Append(Payload).Take();
}

std::optional<DiscoveryTags> DiscoveryTags::Parse(ByteSpan payload) {
    DiscoveryTags tags;
    for (ByteReader reader(payload); !reader.AtEnd();) {
        const UINT16 type = reader.U16BigEndian();
        const ByteSpan value = reader.Take(reader.U16BigEndian());
        if (!reader.ok()) {
            return std::nullopt;
        }
        switch (type) {
        case TAG_END_OF_LIST:
            return value.empty() ? std::optional(tags) : std::nullopt;
        case TAG_SERVICE_NAME:
            tags.ServiceNames.push_back(value);
            break;
        case TAG_AC_NAME:
            tags.AcName = value;
            break;
        case TAG_AC_COOKIE:
            tags.AcCookie = value;
            break;
        case TAG_HOST_UNIQ:
            if (value.size() != sizeof(UINT32)) {
                tags.WrongHostUniqLength = static_cast<UINT16>(value.size());
            } else {
                tags.HostUniq = Load<UINT32>(value);
            }
            break;
        case TAG_SERVICE_NAME_ERROR:
            tags.ReportsError = true;
            tags.ErrorName = "Service-Name-Error";
            break;
        case TAG_AC_SYSTEM_ERROR:
            tags.ReportsError = true;
            tags.ErrorName = "AC-System-Error";
            break;
        case TAG_GENERIC_ERROR:
            tags.ReportsError = true;
            tags.ErrorName = "Generic-Error";
            break;
        default:
            break;
        }
    }
    return tags;
}

void AddPppoeTag(ByteWriter& tags, PPPOE_TAG_TYPE type, ByteSpan value) {
    constexpr size_t kMaxTagBytes = 1484;
    if (Fits(kMaxTagBytes, tags.size(), 2 * sizeof(UINT16) + value.size())) {
        tags.U16BigEndian(type).U16BigEndian(static_cast<UINT16>(value.size())).Append(value);
    }
}
