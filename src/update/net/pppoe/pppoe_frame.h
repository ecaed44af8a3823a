// PPPoE frames and discovery tags (RFC 2516).
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/modules/orva_network.h"

inline constexpr UINT16 kEtherTypeDiscovery = 0x8863;
inline constexpr UINT16 kEtherTypeSession = 0x8864;
inline constexpr UINT8 kPppoeVersionType = 0x11;
inline constexpr MacAddress kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum PPPOE_CODE : UINT8 {
    PPPOE_SESSION_DATA = 0x00,
    PPPOE_PADO = 0x07,
    PPPOE_PADI = 0x09,
    PPPOE_PADR = 0x19,
    PPPOE_PADS = 0x65,
    PPPOE_PADT = 0xA7,
};

enum PPPOE_TAG_TYPE : UINT16 {
    TAG_END_OF_LIST = 0x0000,
    TAG_SERVICE_NAME = 0x0101,
    TAG_AC_NAME = 0x0102,
    TAG_HOST_UNIQ = 0x0103,
    TAG_AC_COOKIE = 0x0104,
    TAG_SERVICE_NAME_ERROR = 0x0201,
    TAG_AC_SYSTEM_ERROR = 0x0202,
    TAG_GENERIC_ERROR = 0x0203,
};

// It borrows its payload.
struct PppoeFrame {
    MacAddress Destination;
    MacAddress Source;
    UINT16 EtherType;
    PPPOE_CODE Code;
    UINT16 SessionId;
    ByteSpan Payload;
    UINT8 VersionType = kPppoeVersionType;

    // From the Ethernet header on. Nothing for a length beyond the frame.
    static std::optional<PppoeFrame> Parse(ByteSpan frame);
    Bytes Serialize() const;
};

// What the tags of an offer or a confirmation say.
struct DiscoveryTags {
    std::vector<ByteSpan> ServiceNames;
    std::optional<ByteSpan> AcName;
    std::optional<ByteSpan> AcCookie;
    std::optional<UINT32> HostUniq;
    // The length of a Host-Uniq that was not four bytes long; such a frame is refused.
    std::optional<UINT16> WrongHostUniqLength;
    bool ReportsError = false;
    // The name of the last error tag.
    const char* ErrorName = nullptr;

    // Nothing for a malformed list.
    static std::optional<DiscoveryTags> Parse(ByteSpan payload);
};

// Leaves out a tag that would make the frame too long.
void AddPppoeTag(ByteWriter& tags, PPPOE_TAG_TYPE type, ByteSpan value);
