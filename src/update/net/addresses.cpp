#include "update/net/addresses.h"

#include "platform/print.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/text.h"

EFI_IPv4_ADDRESS gDnsStationAddress;
EFI_IPv4_ADDRESS gDnsServerAddress;
EFI_IPv4_ADDRESS gResolvedServerAddress;

namespace {

const StateReset kReset([] { gDnsStationAddress = gDnsServerAddress = gResolvedServerAddress = kNoAddress; });

}  // namespace

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    const std::vector<std::string_view> parts = Split(text.substr(0, text.find_first_of(kWhiteSpace)), '.');
    EFI_IPv4_ADDRESS address{};
    if (parts.size() != std::size(address.Addr)) {
        return std::nullopt;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::optional<UINT64> part = ParseUnsigned(parts[i]);
        if (!part || *part > UINT8_MAX) {
            return std::nullopt;
        }
        address.Addr[i] = static_cast<UINT8>(*part);
    }
    return address;
}

std::string FormatIpv4(const EFI_IPv4_ADDRESS& address) {
    return Format("%d.%d.%d.%d", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

UINT32 GetTimeRandom() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return ((255u - now.Hour) << 24 | now.Day << 16 | now.Minute << 8 | now.Second) ^ now.Year << 7 ^ now.Nanosecond;
}
