#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

// Set by the caller before DNSInit.
extern EFI_IPv4_ADDRESS gDnsStationAddress;
extern EFI_IPv4_ADDRESS gDnsServerAddress;
// Set by a successful name look-up; HTTPConnect connects to it.
extern EFI_IPv4_ADDRESS gResolvedServerAddress;

inline constexpr EFI_IPv4_ADDRESS kNoAddress{};

// Four decimal parts. White space may come before them, and anything may follow white space after them.
std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::string_view text);

std::string FormatIpv4(const EFI_IPv4_ADDRESS& address);

// Not secret and not evenly spread: good enough to tell one query or one link from another.
UINT32 GetTimeRandom();
